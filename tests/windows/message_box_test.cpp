// SPDX-License-Identifier: MIT

#include "windows/message_box.h"

#include "gbk_from_utf8.h"
#include "qt_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtTest>

// The verdict's box as the user meets it, on the offscreen platform.
class MessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheTextAboveEveryWindowUntilDismissed();
    void standsInTheMiddleOfTheAskingWindow_data();
    void standsInTheMiddleOfTheAskingWindow();
};

namespace {

// Shows `text` and hands the open box to `inspect` before pressing its OK button.
void show_and_inspect(MessageBoxPresenter& presenter, const std::string& text,
                      const std::function<void(QMessageBox&)>& inspect)
{
    HangRescue rescue([] { QApplication::exit(1); });
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY2(box != nullptr, "no modal box shows");
        QVERIFY(QTest::qWaitForWindowExposed(box));
        inspect(*box);
        box->button(QMessageBox::Ok)->click();
    });
    presenter.show_message(gbk_from_utf8(text));
    QVERIFY(!rescue.fired());
}

} // namespace

void MessageBoxTest::showsTheTextAboveEveryWindowUntilDismissed()
{
    MessageBoxPresenter presenter([] { return nullptr; });
    show_and_inspect(presenter, "站点正常连接", [](QMessageBox& box) {
        QCOMPARE(box.windowTitle(), QStringLiteral("信息："));
        QCOMPARE(box.text(), QStringLiteral("站点正常连接"));
        QCOMPARE(box.buttons().size(), 1);
        QCOMPARE(box.standardButtons(), QMessageBox::Ok);
        QCOMPARE(box.windowModality(), Qt::ApplicationModal);
        QVERIFY2(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint), "the always-on-top main window could cover it");
    });
}

void MessageBoxTest::standsInTheMiddleOfTheAskingWindow_data()
{
    QTest::addColumn<QRect>("asking");
    QTest::newRow("site window centred") << QRect(444, 254, 392, 292);
    QTest::newRow("site window moved to a corner") << QRect(10, 20, 392, 292);
}

void MessageBoxTest::standsInTheMiddleOfTheAskingWindow()
{
    QFETCH(QRect, asking);
    QWidget window;
    window.setGeometry(asking);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPointer<QWidget> over(&window);
    MessageBoxPresenter presenter([&over] { return over.data(); });
    show_and_inspect(presenter, "站点无法连接", [&window](QMessageBox& box) {
        // Window managers that place dialogs themselves (mutter, metacity)
        // centre it over the window it is transient for, wherever it asks to be.
        QVERIFY2(box.windowHandle()->transientParent() == window.windowHandle(),
                 "the box is not transient for the asking window");
        const QPoint offset = box.frameGeometry().center() - window.frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("box %1 off the middle").arg(offset.manhattanLength())));
    });
}

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
