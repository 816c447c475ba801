#pragma once

#include <QString>

namespace kelvo::test {

// Persian text as the demo catalogue stores it: with the Arabic Kaf and Yeh
// in place of the Persian ones.
inline QString DemoText(const QString& text)
{
    QString s = text;
    return s.replace(QChar(0x06A9), QChar(0x0643)).replace(QChar(0x06CC), QChar(0x064A));
}

inline QString DemoText(const char* utf8)
{
    return DemoText(QString::fromUtf8(utf8));
}

} // namespace kelvo::test
