/*
 * Reports the OS major version, by default the leading number of the kernel release from uname. A
 * provider installed behind a mutex replaces that default, and ScopedOsMajorVersion installs a
 * fixed value for one scope, restoring the previous provider on destruction.
 */
#include "platform/os/OsVersion.h"

#include <QMutex>
#include <QString>

#include <sys/utsname.h>

namespace kelvo::os {

namespace {

QMutex& providerMutex()
{
    static QMutex mutex;
    return mutex;
}

OsMajorVersionProvider& installedProvider()
{
    static OsMajorVersionProvider provider;
    return provider;
}

} // namespace

int KernelMajorVersion()
{
    utsname name{};
    if (uname(&name) != 0)
        return 0;
    const QString release = QString::fromLatin1(name.release);
    qsizetype digits = 0;
    while (digits < release.size() && release[digits].isDigit())
        ++digits;
    // For a release of "6.5.0-generic" the loop stops after one digit and the result is 6.
    return release.left(digits).toInt(); // 0 when there is no leading number
}

int OsMajorVersion()
{
    OsMajorVersionProvider provider;
    {
        QMutexLocker lock(&providerMutex());
        // The provider is copied under the lock and called outside it, so a provider that itself
        // calls SetOsMajorVersionProvider does not block on the mutex.
        provider = installedProvider();
    }
    return provider ? provider() : KernelMajorVersion();
}

OsMajorVersionProvider SetOsMajorVersionProvider(OsMajorVersionProvider provider)
{
    QMutexLocker lock(&providerMutex());
    return std::exchange(installedProvider(), std::move(provider));
}

ScopedOsMajorVersion::ScopedOsMajorVersion(int major) : m_previous(SetOsMajorVersionProvider([major] { return major; }))
{
}

ScopedOsMajorVersion::~ScopedOsMajorVersion()
{
    SetOsMajorVersionProvider(std::move(m_previous));
}

} // namespace kelvo::os
