// The floors for start-up and memory figures: a bare Qt window of the main
// window's size, shown, and nothing else; or, with --chinese-label, the same
// window showing one label of Chinese text, which loads the fonts and text
// layout that any window of Chinese text must.
//   minimal_window [--chinese-label]

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    const bool chinese_label = argc > 1 && std::strcmp(argv[1], "--chinese-label") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal window"));
    window.resize(325, 140);
    if (chinese_label) {
        auto* label = new QLabel(QStringLiteral("编辑框内容必须为\"IP:端口\"格式"), &window);
        label->setGeometry(8, 69, 304, 24);
    }
    window.show();
    return QApplication::exec();
}
