#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// What windows and drawn pages share of the system's look.
namespace kelvo::front {

// An OLE colour 0x00BBGGRR as a QColor (the high byte is ignored).
QColor OleColor(quint32 ole);
// A QColor as an OLE colour 0x00BBGGRR.
quint32 ToOleColor(const QColor& colour);

// The font family for Persian text: the first installed of "Nazli", "Homa"
// (the farsiweb fonts), else "DejaVu Sans". Windows and pages use it; it
// needs the application object of a GUI.
QString PersianFontFamily();
QFont PersianFont();

} // namespace kelvo::front
