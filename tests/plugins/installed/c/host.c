/* A C host of an installed report generator, compiled with the flags
 * pkg-config gives: creates the public class and reads back a property. */
#include <KelvoComponentApi.h>

#include <stdio.h>

int main(void)
{
    long long employee = 0;
    int ok;
    KelvoObject* gen = kelvo_create("KelvoReportGenerator.KelvoReportGenCls");
    if (!gen) {
        fprintf(stderr, "C host: no KelvoReportGenCls: %s\n", kelvo_last_error_text());
        return 1;
    }
    ok = kelvo_put_integer(gen, "EmployeeID", 9) == 0 && kelvo_get_integer(gen, "EmployeeID", &employee) == 0 &&
         employee == 9;
    kelvo_release(gen);
    if (!ok)
        fprintf(stderr, "C host: EmployeeID did not read back\n");
    return ok ? 0 : 1;
}
