// SPDX-License-Identifier: MIT

#include "desktop/x11_window.h"

#include "desktop/outer_size.h"
#include "fake_window_manager.h"
#include "qt_test_support.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

Q_DECLARE_METATYPE(std::optional<QMargins>)
Q_DECLARE_METATYPE(FakeWindowManager::Moves)
Q_DECLARE_METATYPE(FakeWindowManager::Framing)

// What a window manager says of a window and what it is asked, on an X
// display of the test's own (e2e/session.py --wm none) where the test
// plays the window manager: the frame read from _NET_FRAME_EXTENTS or from
// the window tree, the layer asked of icewm-like window managers, and a
// window centred by its frame, again when the frame changes, with a window
// manager asked a few times at most.
class X11WindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsTheFrameExtentsInTheirOrder_data();
    void readsTheFrameExtentsInTheirOrder();
    void asksForTheLayerWhereTheWindowManagerKeepsLayers_data();
    void asksForTheLayerWhereTheWindowManagerKeepsLayers();
    void centresByTheFrame_data();
    void centresByTheFrame();
    void centresAgainWhenTheFrameChanges();
    void asksAWindowManagerThatPlacesElsewhereAFewTimesOnly();
};

namespace {

const QSize kLayoutOuter(325, 140);

xcb_connection_t* connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atom(const char* name)
{
    auto* reply = xcb_intern_atom_reply(
        connection(), xcb_intern_atom(connection(), 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply->atom;
    std::free(reply);
    return found;
}

xcb_window_t root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

// How far the window's outer size stands from the middle of the screen.
int off_centre(QRect frame)
{
    const QPoint centred((1280 - frame.width()) / 2, (800 - frame.height()) / 2);
    return (frame.topLeft() - centred).manhattanLength();
}

} // namespace

void X11WindowTest::initTestCase()
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        QSKIP("needs an X display: run through e2e/session.py --wm none");
}

void X11WindowTest::readsTheFrameExtentsInTheirOrder_data()
{
    QTest::addColumn<QList<std::uint32_t>>("property"); // left, right, top, bottom
    QTest::addColumn<std::optional<QMargins>>("read");  // left, top, right, bottom
    QTest::newRow("four different borders") << QList<std::uint32_t>{1, 2, 3, 4} << std::optional(QMargins(1, 3, 2, 4));
    QTest::newRow("title bar only") << QList<std::uint32_t>{0, 0, 37, 0} << std::optional(QMargins(0, 37, 0, 0));
    QTest::newRow("three values") << QList<std::uint32_t>{1, 2, 3} << std::optional<QMargins>();
    QTest::newRow("none") << QList<std::uint32_t>{} << std::optional<QMargins>();
}

void X11WindowTest::readsTheFrameExtentsInTheirOrder()
{
    QFETCH(QList<std::uint32_t>, property);
    QFETCH(std::optional<QMargins>, read);
    QWidget window;
    window.winId();
    if (!property.isEmpty())
        xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                            atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, std::uint32_t(property.size()),
                            property.constData());
    xcb_flush(connection());
    QCOMPARE(reported_frame_extents(*window.windowHandle()), read);
}

void X11WindowTest::asksForTheLayerWhereTheWindowManagerKeepsLayers_data()
{
    QTest::addColumn<bool>("keeps_layers"); // _WIN_PROTOCOLS lists _WIN_LAYER
    QTest::addColumn<bool>("on_top");
    QTest::addColumn<int>("layer"); // asked for; -1: nothing asked
    QTest::newRow("on top") << true << true << 6;
    QTest::newRow("normal") << true << false << 4;
    QTest::newRow("no layers kept") << false << true << -1;
}

void X11WindowTest::asksForTheLayerWhereTheWindowManagerKeepsLayers()
{
    QFETCH(bool, keeps_layers);
    QFETCH(bool, on_top);
    QFETCH(int, layer);
    QWidget window;
    window.winId();
    const xcb_atom_t layer_atom = atom("_WIN_LAYER");
    const xcb_atom_t protocols = atom("_WIN_PROTOCOLS");
    if (keeps_layers)
        xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, root(), protocols, XCB_ATOM_ATOM, 32, 1, &layer_atom);
    else
        xcb_delete_property(connection(), root(), protocols);

    // The window manager's side: messages to the root window come to it.
    xcb_connection_t* manager = xcb_connect(nullptr, nullptr);
    QVERIFY(xcb_connection_has_error(manager) == 0);
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    xcb_generic_error_t* error =
        xcb_request_check(manager, xcb_change_window_attributes_checked(manager, root(), XCB_CW_EVENT_MASK, &mask));
    QVERIFY2(error == nullptr, "another client manages the display's windows");
    xcb_flush(connection());

    ask_layer(*window.windowHandle(), on_top);
    // A marker after the request: every message before it has come.
    xcb_client_message_event_t marker{};
    marker.response_type = XCB_CLIENT_MESSAGE;
    marker.format = 32;
    marker.window = root();
    marker.type = atom("KELVANE_TEST_MARKER");
    xcb_send_event(
        connection(), 0, root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, reinterpret_cast<const char*>(&marker));
    xcb_flush(connection());

    int asked = -1;
    xcb_window_t asked_for = XCB_WINDOW_NONE;
    for (;;) {
        xcb_generic_event_t* event = xcb_wait_for_event(manager);
        QVERIFY2(event != nullptr, "the display went away");
        const bool client_message = (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE;
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        const bool is_marker = client_message && message->type == marker.type;
        if (client_message && message->type == layer_atom) {
            asked = int(message->data.data32[0]);
            asked_for = message->window;
        }
        std::free(event);
        if (is_marker)
            break;
    }
    xcb_disconnect(manager);
    xcb_delete_property(connection(), root(), protocols);
    QCOMPARE(asked, layer);
    if (layer >= 0)
        QCOMPARE(asked_for, static_cast<xcb_window_t>(window.winId()));
}

void X11WindowTest::centresByTheFrame_data()
{
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<bool>("reports_extents");
    QTest::addColumn<FakeWindowManager::Moves>("moves");
    QTest::addColumn<FakeWindowManager::Framing>("framing");
    using enum FakeWindowManager::Moves;
    using enum FakeWindowManager::Framing;
    QTest::newRow("told in _NET_FRAME_EXTENTS") << QMargins(2, 30, 4, 6) << true << obeyed << at_once;
    QTest::newRow("read from the window tree") << QMargins(2, 20, 2, 2) << false << obeyed << at_once;
    // i3: borders and a title, no word of them, and every place asked taken as the client's.
    QTest::newRow("i3") << QMargins(2, 30, 2, 2) << false << as_client_place << at_once;
    QTest::newRow("i3, frame grown later around the window")
        << QMargins(2, 22, 2, 2) << false << as_client_place << grown_later;
}

void X11WindowTest::centresByTheFrame()
{
    QFETCH(QMargins, margins);
    QFETCH(bool, reports_extents);
    QFETCH(FakeWindowManager::Moves, moves);
    QFETCH(FakeWindowManager::Framing, framing);
    FakeWindowManager manager(margins, reports_extents, moves, framing);
    QVERIFY2(manager.managing(), "another client manages the display's windows");
    QWidget window;
    auto* outer_size = new OuterSize(&window, kLayoutOuter);
    outer_size->centre_on_screen();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto client = static_cast<std::uint32_t>(window.winId());
    WAIT_VERIFY(manager.frames_grown());
    // The layout's outer size, or larger by what the frame leaves the client short.
    const QSize outer = QSize(319, 115).grownBy(margins).expandedTo(kLayoutOuter);
    WAIT_VERIFY2(off_centre(manager.frame_of(client)) <= 1 && manager.frame_of(client).size() == outer,
                 qPrintable(QStringLiteral("frame at %1,%2 %3x%4, not centred at %5x%6")
                                .arg(manager.frame_of(client).x())
                                .arg(manager.frame_of(client).y())
                                .arg(manager.frame_of(client).width())
                                .arg(manager.frame_of(client).height())
                                .arg(outer.width())
                                .arg(outer.height())));
}

// A window manager that frames the window anew (another decoration, a theme
// changed): the window is centred at its new outer size.
void X11WindowTest::centresAgainWhenTheFrameChanges()
{
    FakeWindowManager manager(QMargins(1, 20, 1, 1), true, FakeWindowManager::Moves::obeyed);
    QVERIFY2(manager.managing(), "another client manages the display's windows");
    QWidget window;
    auto* outer_size = new OuterSize(&window, kLayoutOuter);
    outer_size->centre_on_screen();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto client = static_cast<std::uint32_t>(window.winId());
    WAIT_VERIFY2(off_centre(manager.frame_of(client)) <= 1, "not centred at the first frame");

    manager.change_margins(QMargins(5, 42, 5, 5));
    const QSize outer = QSize(319, 115).grownBy(QMargins(5, 42, 5, 5)).expandedTo(kLayoutOuter);
    WAIT_COMPARE(manager.frame_of(client).size(), outer);
    WAIT_VERIFY2(off_centre(manager.frame_of(client)) <= 1,
                 qPrintable(QStringLiteral("not centred again at the new frame: at %1,%2")
                                .arg(manager.frame_of(client).x())
                                .arg(manager.frame_of(client).y())));
}

void X11WindowTest::asksAWindowManagerThatPlacesElsewhereAFewTimesOnly()
{
    // A frame that makes the window larger than the layout: it has to move.
    FakeWindowManager manager(QMargins(5, 42, 5, 5), true, FakeWindowManager::Moves::elsewhere);
    QVERIFY2(manager.managing(), "another client manages the display's windows");
    QWidget window;
    auto* outer_size = new OuterSize(&window, kLayoutOuter);
    outer_size->centre_on_screen();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WAIT_VERIFY2(manager.moves_asked() >= 1, "never asked to centre the window");
    // Each move brings the next request at once: asking ends when the window
    // is left where the window manager put it.
    WAIT_VERIFY2(outer_size->phase() == Phase::settled,
                 qPrintable(QStringLiteral("still asking after %1 times").arg(manager.moves_asked())));
    QVERIFY2(manager.moves_asked() <= 4, qPrintable(QStringLiteral("asked %1 times").arg(manager.moves_asked())));
}

QTEST_MAIN(X11WindowTest)
#include "x11_window_test.moc"
