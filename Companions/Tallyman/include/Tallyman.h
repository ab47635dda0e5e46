#pragma once

// Launcher usage events, written locally as JSON lines; never sent anywhere.
#ifdef __cplusplus
extern "C" {
#endif

__attribute__((visibility("default"))) void TallymanCoreEvent(const char* strCategory, const char* strAction,
                                                              const char* strLabel, int nValue);
__attribute__((visibility("default"))) void TallymanClose(void);

#ifdef __cplusplus
}
#endif
