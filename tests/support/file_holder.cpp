// Test helper: holds a file open with a platform::TFileStream from a second process.
//   file_holder FILE rw|r [MILLISECONDS]
// Prints "held" once the file is open, then keeps it until standard input closes, or for the
// given time. Exits 3 if the file cannot be opened (the reason goes to standard error).
#include <platform/base/Stream.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    try {
        platform::TFileStream held(argv[1],
                                   std::strcmp(argv[2], "r") == 0 ? platform::fmOpenRead : platform::fmOpenReadWrite);
        std::cout << "held" << std::endl;
        if (argc > 3)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[3])));
        else
            while (std::getchar() != EOF) {
            }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 3;
    }
    return 0;
}
