/*
 * Exposes library components through a C interface. kelvo_create wraps a Dispatch from the
 * component library in a KelvoObject. The put, get and call functions convert KelvoValue to
 * QVariant and back. Each entry point runs its body in guarded, which clears and then records the
 * last error per thread and returns 0 or -1; entry points that return a pointer or count give null
 * or -1 instead. Returned text lives in the object's texts deque until a later get, call or member
 * lookup on that object clears it. The functions after the C block run or pump the Qt event loop
 * for hosts that have none.
 */
#include "component/KelvoComponentApi.h"

#include "component/ui/ComponentLibrary.h"

#include "front/PublicClasses.h"
#include "front/ui/HostApplication.h"
#include "platform/VariantKinds.h"
#include "platform/automation/AutomationError.h"
#include "platform/db/DbError.h"

#include <QApplication>
#include <QWidget>

#include <deque>

using kelvo::automation::AutomationError;
using kelvo::automation::Dispatch;

// A KelvoObject is created by kelvo_create and destroyed by kelvo_release, together with its
// Dispatch and every text it handed out.
struct KelvoObject {
    std::unique_ptr<Dispatch> dispatch;
    // Text handed out by the last call on the object.
    std::deque<QByteArray> texts;

    // A deque is used because push_back keeps earlier elements in place, so pointers handed out
    // for earlier values of the same call stay valid.
    const char* keep(const QString& text)
    {
        texts.push_back(text.toUtf8());
        return texts.back().constData();
    }
};

namespace {

// Thread-local storage gives each calling thread its own last error.
thread_local int t_errorNumber = 0;
thread_local QByteArray t_errorText;

void clearError()
{
    t_errorNumber = 0;
    t_errorText.clear();
}

void setError(int number, const QString& text)
{
    t_errorNumber = number;
    t_errorText = text.toUtf8();
}

// Runs one call of the interface: every failure becomes the last error.
template <typename Body>
int guarded(Body body)
{
    // Clearing first means a successful call leaves the error number at 0. AutomationError keeps
    // its own number, DbError maps to ErrProviderFailure, and anything else maps to ErrAutomation.
    clearError();
    try {
        body();
        return 0;
    } catch (const AutomationError& e) {
        setError(e.number(), e.description());
    } catch (const kelvo::db::DbError& e) {
        setError(kelvo::automation::ErrProviderFailure, e.fullText());
    } catch (const std::exception& e) {
        setError(kelvo::automation::ErrAutomation, QString::fromUtf8(e.what()));
    } catch (...) {
        setError(kelvo::automation::ErrAutomation, QStringLiteral("Automation error"));
    }
    return -1;
}

void require(bool condition, const char* what)
{
    if (!condition)
        throw AutomationError(kelvo::automation::ErrAutomation,
                              QStringLiteral("Invalid argument: %1").arg(QLatin1String(what)));
}

Dispatch& dispatchOf(KelvoObject* object)
{
    require(object && object->dispatch, "no object");
    return *object->dispatch;
}

QString nameOf(const char* name)
{
    require(name, "no member name");
    return QString::fromUtf8(name);
}

// A null text reads as an empty string, and an object value without a KelvoObject becomes an
// object variant holding null. A type value outside the enum falls out of the switch and throws a
// type mismatch.
QVariant toVariant(const KelvoValue& value)
{
    switch (value.type) {
    case KELVO_EMPTY:
        return QVariant();
    case KELVO_INTEGER:
        return QVariant::fromValue<qint64>(value.integer);
    case KELVO_REAL:
        return value.real;
    case KELVO_TEXT:
        return QString::fromUtf8(value.text ? value.text : "");
    case KELVO_BOOLEAN:
        return value.integer != 0;
    case KELVO_OBJECT:
        return kelvo::automation::ObjectVariant(value.object ? value.object->dispatch.get() : nullptr);
    }
    throw AutomationError(kelvo::automation::ErrTypeMismatch, QStringLiteral("Type mismatch: unknown value type"));
}

// Checks run in a fixed order: integer, real, decimal, bool, then string, so an integer-like
// variant never reaches the QMetaType switch. Every text is copied into owner's texts.
KelvoValue fromVariant(KelvoObject& owner, const QVariant& value, const KelvoValue* previous = nullptr)
{
    KelvoValue v{};
    if (!value.isValid())
        return v;
    if (kelvo::IsIntegerValue(value)) {
        v.type = KELVO_INTEGER;
        v.integer = value.toLongLong();
        return v;
    }
    if (kelvo::IsRealValue(value)) {
        v.type = KELVO_REAL;
        v.real = value.toDouble();
        return v;
    }
    // A decimal reaches the host exactly: a whole one as an integer, another
    // as its digits.
    if (kelvo::IsDecimalValue(value)) {
        const kelvo::Decimal d = value.value<kelvo::Decimal>();
        if (const std::optional<qint64> whole = d.toInt64()) {
            v.type = KELVO_INTEGER;
            v.integer = *whole;
        } else {
            v.type = KELVO_TEXT;
            v.text = owner.keep(d.toText());
        }
        return v;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        v.type = KELVO_BOOLEAN;
        v.integer = value.toBool() ? 1 : 0;
        return v;
    case QMetaType::QString:
        v.type = KELVO_TEXT;
        v.text = owner.keep(value.toString());
        return v;
    default:
        break;
    }
    // An object argument the method left alone goes back as it came.
    if (previous && previous->type == KELVO_OBJECT && kelvo::automation::ObjectOf(value) &&
        kelvo::automation::ObjectOf(value) == (previous->object ? previous->object->dispatch.get() : nullptr))
        return *previous;
    // Anything else fails, including an object the call returned or an object argument it
    // replaced. An invalid variant returned empty at the top.
    throw AutomationError(
        kelvo::automation::ErrTypeMismatch,
        QStringLiteral("Type mismatch: a %1 cannot be handed to the host").arg(QLatin1String(value.metaType().name())));
}

} // namespace

extern "C" {

// Returns null on failure. The unique_ptr frees the half-built object when the library's create
// throws.
KelvoObject* kelvo_create(const char* progId)
{
    KelvoObject* created = nullptr;
    guarded([&] {
        const QString id = nameOf(progId);
        auto object = std::make_unique<KelvoObject>();
        object->dispatch = kelvo::component::LibraryComponents().create(id);
        created = object.release();
    });
    return created;
}

// Deleting also invalidates every text pointer the object handed out.
void kelvo_release(KelvoObject* object)
{
    delete object;
}

int kelvo_put_value(KelvoObject* object, const char* name, const KelvoValue* value)
{
    return guarded([&] {
        require(value, "no value");
        dispatchOf(object).putProperty(nameOf(name), toVariant(*value));
    });
}

// Both wrappers go through kelvo_put_value, so they share its checks and error handling.
int kelvo_put_integer(KelvoObject* object, const char* name, long long value)
{
    const KelvoValue v = kelvo_integer(value);
    return kelvo_put_value(object, name, &v);
}

int kelvo_put_text(KelvoObject* object, const char* name, const char* value)
{
    const KelvoValue v = kelvo_text(value);
    return kelvo_put_value(object, name, &v);
}

int kelvo_get_value(KelvoObject* object, const char* name, KelvoValue* value)
{
    return guarded([&] {
        require(value, "no place for the value");
        Dispatch& dispatch = dispatchOf(object);
        const QVariant v = dispatch.getProperty(nameOf(name));
        // Texts are cleared only after getProperty succeeds, so a failed get leaves earlier texts
        // readable.
        object->texts.clear();
        *value = fromVariant(*object, v);
    });
}

int kelvo_get_integer(KelvoObject* object, const char* name, long long* value)
{
    return guarded([&] {
        require(value, "no place for the value");
        const QVariant v = dispatchOf(object).getProperty(nameOf(name));
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        // An empty property reads as 0. A value that is present but not a number throws a type
        // mismatch.
        if (!ok && v.isValid())
            throw AutomationError(kelvo::automation::ErrTypeMismatch,
                                  QStringLiteral("Type mismatch: %1 is not a number").arg(nameOf(name)));
        *value = ok ? n : 0;
    });
}

// Returns null on failure, and the error is left for kelvo_last_error_number.
const char* kelvo_get_text(KelvoObject* object, const char* name)
{
    const char* text = nullptr;
    guarded([&] {
        const QVariant v = dispatchOf(object).getProperty(nameOf(name));
        object->texts.clear();
        text = object->keep(v.toString());
    });
    return text;
}

int kelvo_call(KelvoObject* object, const char* name, KelvoValue* arguments, int count, KelvoValue* result)
{
    return guarded([&] {
        Dispatch& dispatch = dispatchOf(object);
        // A count of 0 accepts a null arguments pointer.
        require(count >= 0 && (count == 0 || arguments), "no arguments");
        QVariantList args;
        for (int i = 0; i < count; ++i)
            args << toVariant(arguments[i]);
        const QVariant returned = dispatch.call(nameOf(name), args);
        // The arguments' text may point into the texts of the previous call:
        // all of them are read by now.
        object->texts.clear();
        // Arguments are written back so the host sees changes the method made through them. The
        // result is written only when result is not null.
        for (int i = 0; i < count; ++i)
            arguments[i] = fromVariant(*object, args[i], &arguments[i]);
        if (result)
            *result = fromVariant(*object, returned);
    });
}

KelvoValue kelvo_integer(long long value)
{
    KelvoValue v{};
    v.type = KELVO_INTEGER;
    v.integer = value;
    return v;
}

KelvoValue kelvo_text(const char* value)
{
    KelvoValue v{};
    v.type = KELVO_TEXT;
    // Only the pointer is stored, so the caller's text must outlive every use of the value.
    v.text = value;
    return v;
}

KelvoValue kelvo_object(KelvoObject* value)
{
    KelvoValue v{};
    v.type = KELVO_OBJECT;
    v.object = value;
    return v;
}

int kelvo_member_count(KelvoObject* object)
{
    // Stays -1 when dispatchOf or members throws.
    int count = -1;
    guarded([&] { count = int(dispatchOf(object).members().size()); });
    return count;
}

const char* kelvo_member(KelvoObject* object, int slot, int* kind)
{
    const char* name = nullptr;
    guarded([&] {
        const QList<kelvo::automation::MemberInfo> members = dispatchOf(object).members();
        // An out-of-range slot returns null without recording an error, so the error number stays
        // 0. kind is left untouched in that case.
        if (slot < 0 || slot >= members.size())
            return;
        if (kind)
            *kind = int(members[slot].kind);
        object->texts.clear();
        name = object->keep(members[slot].name);
    });
    return name;
}

int kelvo_last_error_number(void)
{
    return t_errorNumber;
}

const char* kelvo_last_error_text(void)
{
    // The pointer stays valid until the next guarded call on this thread replaces or clears the
    // text.
    return t_errorText.constData();
}

} // extern "C"

// The event loop, for hosts that run no Qt loop of their own.

int kelvo_run_event_loop(void)
{
    // With no open windows it returns 0 at once instead of entering a loop that nothing would end.
    // A non-zero exec code maps to -1.
    if (kelvo::front::OpenWindows().isEmpty())
        return 0;
    QApplication::setQuitOnLastWindowClosed(true);
    return QApplication::exec() == 0 ? 0 : -1;
}

void kelvo_process_events(void)
{
    // Does nothing when no application object exists.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

int kelvo_open_windows(void)
{
    return int(kelvo::front::OpenWindows().size());
}

void kelvo_close_windows(void)
{
    // Asks each open window to close, then runs pending events once.
    for (QWidget* w : kelvo::front::OpenWindows())
        w->close();
    kelvo_process_events();
}
