/*
 * Converts automation values to whole numbers, colours and text, failing with the automation
 * errors Overflow (6) and Type mismatch (13). wholeNumber reduces each accepted kind to a rounded
 * double, and inRange checks that double against the target type's bounds.
 */
#include "platform/automation/VariantConversion.h"

#include "platform/VariantKinds.h"
#include "platform/automation/AutomationError.h"

#include <cmath>
#include <limits>

namespace kelvo::automation {

namespace {

AutomationError overflow()
{
    return AutomationError(ErrOverflow, QStringLiteral("Overflow"));
}
AutomationError typeMismatch()
{
    return AutomationError(ErrTypeMismatch, QStringLiteral("Type mismatch"));
}

// The value as a whole number (rounded half to even), range not checked
// beyond what a double holds exactly.
double wholeNumber(const QVariant& value)
{
    // An empty variant counts as 0.
    if (!value.isValid())
        return 0;
    if (IsIntegerValue(value))
        return double(value.toLongLong());
    // Decimals go through double as well; 2.5 gives 2 and 3.5 gives 4.
    if (IsRealValue(value) || IsDecimalValue(value))
        return std::nearbyint(value.toDouble()); // default rounding: half to even
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        // True is -1, so ToInt16(true) gives -1.
        return value.toBool() ? -1 : 0;
    case QMetaType::QString: {
        bool ok = false;
        // Trimmed, so " 12 " reads as 12; any other text that is not a number fails with Type
        // mismatch.
        const double d = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw typeMismatch();
        return std::nearbyint(d);
    }
    default:
        throw typeMismatch();
    }
}

template <typename T>
T inRange(double d, double low = double(std::numeric_limits<T>::min()),
          double high = double(std::numeric_limits<T>::max()))
{
    // NaN and infinity overflow too. ToInt16(40000) fails because 40000 is above 32767.
    if (!std::isfinite(d) || d < low || d > high)
        throw overflow();
    return T(d);
}

} // namespace

qint16 ToInt16(const QVariant& value)
{
    return inRange<qint16>(wholeNumber(value));
}

qint32 ToInt32(const QVariant& value)
{
    return inRange<qint32>(wholeNumber(value));
}

quint32 ToOleColor(const QVariant& value)
{
    const double d = wholeNumber(value);
    // A negative colour is checked as a qint32 and its bits are kept, so -1 becomes 4294967295.
    if (d < 0)
        return quint32(inRange<qint32>(d));
    return inRange<quint32>(d);
}

QString ToText(const QVariant& value)
{
    if (!value.isValid())
        return QString();
    // Gives capitalised True and False rather than Qt's own text for a bool.
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (!value.canConvert<QString>())
        throw typeMismatch();
    return value.toString();
}

} // namespace kelvo::automation
