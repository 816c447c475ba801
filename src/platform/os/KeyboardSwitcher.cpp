/*
 * Switches the X keyboard's locked XKB group to the group mapped for a layout id, with libX11
 * opened at run time through dlopen rather than linked. The map from layout ids (trimmed and
 * upper-cased) to groups 0 to 3 is parsed from text such as "us=0,ir=1". The process-wide switcher
 * reads that map from KELVO_XKB_GROUPS and the display name from DISPLAY. Each load opens a fresh
 * connection, locks the group, syncs and closes it again. LockedXkbGroup reads the locked group
 * back over its own connection.
 */
#include "platform/os/KeyboardSwitcher.h"

#include <QMutex>

#include <dlfcn.h>

namespace kelvo::os {

namespace {

// libX11 is loaded when first needed, so that the program runs, and records
// layout requests, on machines without X11.
class Xlib {
public:
    static const Xlib* instance()
    {
        static const Xlib lib;
        // The function-local static opens the library once, on the first call; when libX11 or any
        // of its five symbols is missing, every call returns null and no connection can be made.
        return lib.m_handle ? &lib : nullptr;
    }

    using Display = void;
    Display* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(Display*) = nullptr;
    int (*sync)(Display*, int) = nullptr;
    int (*lockGroup)(Display*, unsigned, unsigned) = nullptr;
    int (*getState)(Display*, unsigned, void*) = nullptr;

    static constexpr unsigned kUseCoreKeyboard = 0x0100; // XkbUseCoreKbd

private:
    Xlib()
    {
        m_handle = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (!m_handle)
            return;
        openDisplay = reinterpret_cast<decltype(openDisplay)>(dlsym(m_handle, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<decltype(closeDisplay)>(dlsym(m_handle, "XCloseDisplay"));
        sync = reinterpret_cast<decltype(sync)>(dlsym(m_handle, "XSync"));
        lockGroup = reinterpret_cast<decltype(lockGroup)>(dlsym(m_handle, "XkbLockGroup"));
        getState = reinterpret_cast<decltype(getState)>(dlsym(m_handle, "XkbGetState"));
        // The handle is dropped when any symbol is missing, so a non-null instance always has all
        // five pointers set.
        if (!openDisplay || !closeDisplay || !sync || !lockGroup || !getState) {
            dlclose(m_handle);
            m_handle = nullptr;
        }
    }

    void* m_handle = nullptr;
};

// An open connection to an X display, closed on scope exit.
class XConnection {
public:
    explicit XConnection(const QString& display) : m_lib(Xlib::instance())
    {
        // A missing library or an empty display name leaves m_display null, so the connection
        // tests false and the destructor closes nothing; lib() dereferences m_lib and may only be
        // used once the connection tests true.
        if (m_lib && !display.isEmpty())
            m_display = m_lib->openDisplay(display.toLocal8Bit().constData());
    }
    ~XConnection()
    {
        if (m_display)
            m_lib->closeDisplay(m_display);
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    explicit operator bool() const { return m_display != nullptr; }
    const Xlib& lib() const { return *m_lib; }
    Xlib::Display* display() const { return m_display; }

private:
    const Xlib* m_lib;
    Xlib::Display* m_display = nullptr;
};

QString normalisedLayout(const QString& layoutId)
{
    return layoutId.trimmed().toUpper();
}

} // namespace

QHash<QString, int> ParseXkbGroupMap(const QString& text)
{
    QHash<QString, int> groups;
    for (const QString& entry : text.split(u',', Qt::SkipEmptyParts)) {
        const qsizetype eq = entry.indexOf(u'=');
        // Skips entries without "=" and entries with an empty name such as "=1"; a later entry for
        // the same name replaces an earlier one, so "us = 0, ir=1, IR=2" gives US→0 and IR→2.
        if (eq <= 0)
            continue;
        bool ok = false;
        const int group = entry.mid(eq + 1).trimmed().toInt(&ok);
        if (!ok || group < 0 || group > 3) // XKB has four groups
            continue;
        groups.insert(normalisedLayout(entry.left(eq)), group);
    }
    return groups;
}

QHash<QString, int> XkbGroupMapFromEnvironment()
{
    return ParseXkbGroupMap(qEnvironmentVariable("KELVO_XKB_GROUPS"));
}

KeyboardSwitcher::KeyboardSwitcher(QHash<QString, int> groups, QString display)
    : m_groups(std::move(groups)), m_display(std::move(display))
{
}

std::optional<int> KeyboardSwitcher::groupOf(const QString& layoutId) const
{
    const auto it = m_groups.constFind(normalisedLayout(layoutId));
    if (it == m_groups.constEnd())
        return std::nullopt;
    return *it;
}

bool KeyboardSwitcher::load(const QString& layoutId)
{
    // The request is recorded before any check, so it is kept even when no group is mapped or no
    // display can be opened.
    m_lastRequested = layoutId;
    const std::optional<int> group = groupOf(layoutId);
    if (!group || m_display.isEmpty())
        return false;
    XConnection x(m_display);
    if (!x)
        return false;
    // A nonzero result is taken as success; the sync sends the request to the server before the
    // connection closes on scope exit.
    const bool locked = x.lib().lockGroup(x.display(), Xlib::kUseCoreKeyboard, unsigned(*group)) != 0;
    x.lib().sync(x.display(), 0);
    return locked;
}

std::optional<int> LockedXkbGroup(const QString& display)
{
    XConnection x(display);
    if (!x)
        return std::nullopt;
    // XkbStateRec begins with the effective group, then the locked group.
    unsigned char state[64] = {};
    if (x.lib().getState(x.display(), Xlib::kUseCoreKeyboard, state) != 0) // Success is 0
        return std::nullopt;
    return int(state[1]);
}

KeyboardSwitcher& ProcessKeyboardSwitcher()
{
    // Built on the first call, so the environment is read only once and later changes to either
    // variable are not seen.
    static KeyboardSwitcher switcher(XkbGroupMapFromEnvironment(), qEnvironmentVariable("DISPLAY"));
    return switcher;
}

bool LoadKeyboardLayout(const QString& layoutId)
{
    // Serialises calls made through this function, since load writes m_lastRequested and the
    // switcher holds no lock of its own.
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    return ProcessKeyboardSwitcher().load(layoutId);
}

} // namespace kelvo::os
