#include "front/UserSettings.h"

namespace kelvo::front {

namespace {

const QString kPersianDigitsKey = QStringLiteral("display/persianDigits");

} // namespace

QSettings UserSettings()
{
    return QSettings(QStringLiteral("Kelvo"), QStringLiteral("kelvo-report"));
}

bool PersianDigitsChosen()
{
    return UserSettings().value(kPersianDigitsKey, false).toBool();
}

void ChoosePersianDigits(bool persian)
{
    UserSettings().setValue(kPersianDigitsKey, persian);
}

} // namespace kelvo::front
