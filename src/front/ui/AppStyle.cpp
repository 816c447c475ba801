/*
 * Turns the host's three form colours into a palette and applies the shared look to a window:
 * right-to-left layout, Persian font and that palette, plus the answer keys for dialogs.
 */
#include "front/ui/AppStyle.h"

#include "front/HostContext.h"
#include "front/ui/DialogKeys.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace kelvo::front {

WindowColours ColoursOf(const HostContext& context)
{
    // The brace order is light, mid, dork, matching WindowColours.
    return {context.FormLightColorValue, context.FormMidColorValue, context.FormDorkColorValue};
}

QPalette WindowPalette(const WindowColours& colours, QPalette palette)
{
    const QColor light = OleColor(colours.light);
    const QColor mid = OleColor(colours.mid);
    const QColor dork = OleColor(colours.dork);
    // Only Active and Inactive get the full set; Disabled gets just Window and Button, so disabled
    // text and highlight keep the base palette's colours.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, light);
        palette.setColor(group, QPalette::Button, mid);
        palette.setColor(group, QPalette::Mid, mid);
        // Midlight is 10% brighter than light; Shadow's darker(150) divides dork's brightness by
        // 1.5.
        palette.setColor(group, QPalette::Midlight, light.lighter(110));
        palette.setColor(group, QPalette::Dark, dork);
        palette.setColor(group, QPalette::Shadow, dork.darker(150));
        palette.setColor(group, QPalette::Highlight, dork);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, light);
    palette.setColor(QPalette::Disabled, QPalette::Button, mid);
    return palette;
}

void StyleWindow(QWidget& window, const WindowColours& colours)
{
    window.setLayoutDirection(Qt::RightToLeft);
    window.setFont(PersianFont());
    // The base is the application's palette for this widget, so roles not set here keep the
    // platform's colours.
    window.setPalette(WindowPalette(colours, QApplication::palette(&window)));
    // Without auto fill, the Window colour would not paint a child widget's background.
    window.setAutoFillBackground(true);
    if (auto* dialog = qobject_cast<QDialog*>(&window))
        AnswerKeys(*dialog);
}

} // namespace kelvo::front
