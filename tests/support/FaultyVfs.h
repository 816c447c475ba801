#pragma once

// A SQLite file layer for tests that makes the Nth write or sync from a
// chosen moment fail with an I/O error, as a full disk or a pulled cable
// would. Installed as the process's default, so every connection the code
// under test opens goes through it; with no fault armed it only counts.
namespace kelvo::test {

class FaultyVfs {
public:
    // Installs the layer once (later calls do nothing).
    static void install();
    // The nth write or sync from now fails (1 = the next one); 0 disarms.
    static void failAt(int n);
    // Whether the armed fault has happened.
    static bool fired();
    // Writes and syncs since failAt.
    static int count();
};

} // namespace kelvo::test
