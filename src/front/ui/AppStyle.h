#pragma once

#include "front/HostContext.h"
#include "front/Look.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QWidget;

namespace kelvo::front {

// The three window colours of the host context, as OLE colours 0x00BBGGRR.
struct WindowColours {
    quint32 light = kDefaultFormLightColor; // window background
    quint32 mid = kDefaultFormMidColor;     // buttons and frames
    quint32 dork = kDefaultFormDorkColor;   // shadows and the selection
};

WindowColours ColoursOf(const HostContext& context);

// A palette with the window colours: Window = light, Button and Mid = mid,
// Dark, Shadow and Highlight = dork. Text boxes keep the base colour.
QPalette WindowPalette(const WindowColours& colours, QPalette base);

// Makes a window look like every window of the system: right to left, the
// Persian font and the window colours. Children inherit all three. A
// dialog also answers the keyboard as every dialog does (AnswerKeys).
void StyleWindow(QWidget& window, const WindowColours& colours);

} // namespace kelvo::front
