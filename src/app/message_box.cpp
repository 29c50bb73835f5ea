#include "app/message_box.h"

#include "app/layout_texts.h"
#include "app/text_codec.h"
#include "app/window_fit.h"

#include <QMessageBox>

#include <utility>

MessageBoxPresenter::MessageBoxPresenter(std::function<QWidget*()> asking_window)
    : asking_window_(std::move(asking_window))
{
}

void MessageBoxPresenter::show_message(const Text& text)
{
    QMessageBox box(QMessageBox::NoIcon, to_qstring(kMessageCaption), to_qstring(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    // Above the main window's layer as well: a box it covered would leave
    // both windows refusing every click, with nothing to say why.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (const QWidget* over = asking_window_ ? asking_window_() : nullptr; over != nullptr && over->isVisible()) {
        // The box takes the frame its window has: window managers frame them alike.
        box.adjustSize();
        const QSize frame = over->frameGeometry().size() - over->geometry().size();
        box.move(centred_in(over->frameGeometry(), box.size() + frame));
    }
    box.exec();
}
