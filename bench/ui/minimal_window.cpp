// SPDX-License-Identifier: MIT

// The floors for start-up and memory figures: a bare Qt window of the main
// window's size, shown, and nothing else; or, with --chinese-label, the same
// window showing one label of Chinese text, which loads the fonts and text
// layout that any window of Chinese text must. The label sits in a layout, as
// a window's label usually does, so the window measures its text before it
// is mapped, as every window that sizes or lays out text does; a label placed
// by hand would load its fonts only at its first paint, after the map that
// the start-up figure times.
//   minimal_window [--chinese-label]

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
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
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("编辑框内容必须为\"IP:端口\"格式")));
    }
    window.show();
    return QApplication::exec();
}
