#pragma once

#include <QByteArray>

namespace kelvo::bench {

// A Persian name of four syllables (UTF-8), one of 50,000, scattered over
// the rows.
inline QByteArray PersianName(qsizetype row)
{
    static const char* const syllables[] = {"آ",  "با", "پر", "تی", "ثم", "جو", "چه", "حس", "خا", "دل",
                                            "ذر", "را", "زه", "ژا", "سی", "شی", "صد", "طا", "عل", "غز",
                                            "فر", "قا", "کا", "گل", "لی", "مه", "نس", "وا", "هو", "یا"};
    qsizetype k = (row * 7919) % 50000;
    QByteArray name;
    for (int i = 0; i < 4; ++i, k /= 30)
        name += syllables[k % 30];
    return name;
}

} // namespace kelvo::bench
