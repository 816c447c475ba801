#include "front/ui/WindowPlacement.h"

#include "front/UserSettings.h"
#include "front/ui/ReportHelp.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace kelvo::front {

namespace {

QString GeometryKey(const QWidget& window)
{
    return QStringLiteral("windows/") + window.objectName() + QStringLiteral("/geometry");
}

// Keeps the window's size and position when it closes or hides.
class GeometryKeeper final : public QObject {
public:
    explicit GeometryKeeper(QWidget& window) : QObject(&window), m_window(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && (event->type() == QEvent::Close || event->type() == QEvent::Hide) &&
            m_window.isVisible())
            UserSettings().setValue(GeometryKey(m_window), m_window.saveGeometry());
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_window;
};

} // namespace

void PlaceWindow(QWidget& window)
{
    // Placed once: a window shown again stays where it is.
    static const char* const kPlaced = "kelvoPlaced";
    if (window.objectName().isEmpty() || window.property(kPlaced).toBool())
        return;
    window.setProperty(kPlaced, true);
    window.installEventFilter(new GeometryKeeper(window));
    OfferHelpKey(window);
    const QByteArray kept = UserSettings().value(GeometryKey(window)).toByteArray();
    if (kept.isEmpty() || !window.restoreGeometry(kept)) {
        const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
        QRect area;
        if (owner && owner->isVisible())
            area = owner->frameGeometry();
        else if (const QScreen* screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
        if (!area.isEmpty()) {
            QRect frame = window.frameGeometry();
            frame.moveCenter(area.center());
            window.move(frame.topLeft());
        }
    }
    FitOnScreen(window);
}

void FitOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The size its layout asks for, which showing it would give it anyway.
    if (QLayout* layout = window.layout())
        layout->activate();
    // Before the window manager has framed it, a frame is reckoned with: the
    // title bar and the borders.
    QSize frameExtra = window.frameGeometry().size() - window.size();
    if (frameExtra.isEmpty() && !window.isVisible() && !(window.windowFlags() & Qt::FramelessWindowHint)) {
        const int border = window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4;
        frameExtra = QSize(2 * border, window.style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border);
    }
    const QSize fitting = window.size().boundedTo(area.size() - frameExtra);
    if (fitting != window.size())
        window.resize(fitting);
    // Moved only when it must be: a move places the frame, which a window
    // not yet shown does not know.
    const QRect frame = window.frameGeometry();
    const QPoint inside(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())),
                        std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
    if (inside != frame.topLeft())
        window.move(inside);
}

} // namespace kelvo::front
