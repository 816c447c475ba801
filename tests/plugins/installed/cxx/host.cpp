// A C++ host of an installed report generator: creates the public class and
// reads back a property it assigned.
#include <KelvoComponentApi.h>

#include <cstdio>

int main()
{
    KelvoObject* gen = kelvo_create("KelvoReportGenerator.KelvoReportGenCls");
    if (!gen) {
        std::fprintf(stderr, "C++ host: no KelvoReportGenCls: %s\n", kelvo_last_error_text());
        return 1;
    }
    long long user = 0;
    const bool ok =
        kelvo_put_integer(gen, "UserID", 7) == 0 && kelvo_get_integer(gen, "UserID", &user) == 0 && user == 7;
    kelvo_release(gen);
    if (!ok)
        std::fprintf(stderr, "C++ host: UserID did not read back\n");
    return ok ? 0 : 1;
}
