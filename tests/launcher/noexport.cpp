// A library that loads but has no entry point for the launcher.
extern "C" __attribute__((visibility("default"))) int main_entry_missing(int nValue)
{
    return nValue + 1;
}
