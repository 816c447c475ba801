/*
 * Converts between OLE colours, with red in the low byte, and QColor, and picks the Persian font
 * the windows use.
 */
#include "front/Look.h"

#include <QFontDatabase>
#include <QStringList>

namespace kelvo::front {

QColor OleColor(quint32 ole)
{
    // Example: 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF, fully opaque.
    return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
}

quint32 ToOleColor(const QColor& c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

QString PersianFontFamily()
{
    const QStringList installed = QFontDatabase::families();
    for (const char* family : {"Nazli", "Homa"})
        if (installed.contains(QLatin1String(family), Qt::CaseInsensitive))
            return QLatin1String(family);
    return QStringLiteral("DejaVu Sans");
}

QFont PersianFont()
{
    QFont font(PersianFontFamily());
    font.setPointSize(10);
    return font;
}

} // namespace kelvo::front
