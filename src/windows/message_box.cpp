// SPDX-License-Identifier: MIT

#include "windows/message_box.h"

#include "desktop/text_codec.h"
#include "desktop/window_fit.h"
#include "layout/message_box_layout.h"

#include <QMessageBox>

#include <utility>

MessageBoxPresenter::MessageBoxPresenter(std::function<QWidget*()> asking_window)
    : asking_window_(std::move(asking_window))
{
}

void MessageBoxPresenter::show_message(const Text& text)
{
    QWidget* over = asking_window_ ? asking_window_() : nullptr;
    if (over != nullptr && !over->isVisible())
        over = nullptr;
    // Transient for the asking window, which window managers that place
    // dialogs themselves (mutter, metacity) centre it over.
    QMessageBox box(QMessageBox::NoIcon, to_qstring(layout::text_of(layout::kMessageCaption)), to_qstring(text),
                    QMessageBox::Ok, over);
    box.setWindowModality(Qt::ApplicationModal);
    // Above the main window's layer as well: a box it covered would leave
    // both windows refusing every click, with nothing to say why.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (over != nullptr) {
        // The box takes the frame its window has: window managers frame them alike.
        box.adjustSize();
        const QSize frame = over->frameGeometry().size() - over->geometry().size();
        box.move(centred_in(over->frameGeometry(), box.size() + frame));
    }
    box.exec();
}
