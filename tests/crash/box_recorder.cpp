// Stands in for the fault box: writes the report it was given to the file
// that RH_BOX_RECORD names, and the numbers of the files it inherited to the
// same name with ".fds" appended, and ends at once.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>

int main(int argc, char** argv)
{
    const char* strRecord = std::getenv("RH_BOX_RECORD");
    if (!strRecord || argc < 2)
        return 1;
    std::string strFds;
    if (DIR* pDir = opendir("/proc/self/fd")) {
        while (const dirent* pEntry = readdir(pDir)) {
            if (pEntry->d_name[0] == '.' || std::atoi(pEntry->d_name) == dirfd(pDir))
                continue;
            strFds += strFds.empty() ? "" : " ";
            strFds += pEntry->d_name;
        }
        closedir(pDir);
    }
    if (std::FILE* pFds = std::fopen((std::string(strRecord) + ".fds").c_str(), "wb")) {
        std::fputs(strFds.c_str(), pFds);
        std::fclose(pFds);
    }
    std::FILE* pFile = std::fopen(strRecord, "wb");
    if (!pFile)
        return 1;
    std::fwrite(argv[1], 1, std::strlen(argv[1]), pFile);
    std::fclose(pFile);
    return argc == 2 ? 0 : 1;
}
