#pragma once

#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace kelvo::test {

// Texts in ascending Persian order, no two equal: NULL first, then the
// empty text, digits of any script as one digit, Latin without regard to
// case, then the Persian alphabet (آ before ا; پ چ ژ گ in their places; the
// Arabic forms ي and ك as ی and ک).
inline QVariantList PersianOrder()
{
    QVariantList order{QVariant()};
    for (const char* text : {"",       "1",      "10",     "۲",     "٣",     "ali",   "Bob",  "zeta", "آرش",
                             "احمد",   "بهرام",  "پروانه", "تينا",  "جواد",  "چمران", "زهرا", "ژاله", "عباس",
                             "عليرضا", "کامران", "كريم",   "گلناز", "نسرین", "ياسر",  "یزدان"})
        order << QString::fromUtf8(text);
    return order;
}

// The same texts in an order that sorts differently by byte and by case.
inline QVariantList Shuffled(QVariantList texts)
{
    std::reverse(texts.begin(), texts.end());
    std::rotate(texts.begin(), texts.begin() + texts.size() / 3, texts.end());
    return texts;
}

} // namespace kelvo::test
