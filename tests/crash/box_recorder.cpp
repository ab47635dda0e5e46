// Stands in for the fault box: writes the report it was given to the file
// that RH_BOX_RECORD names and ends at once.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const char* strRecord = std::getenv("RH_BOX_RECORD");
    if (!strRecord || argc < 2)
        return 1;
    std::FILE* pFile = std::fopen(strRecord, "wb");
    if (!pFile)
        return 1;
    std::fwrite(argv[1], 1, std::strlen(argv[1]), pFile);
    std::fclose(pFile);
    return argc == 2 ? 0 : 1;
}
