// The plain libVLC program the bench compares the player with: one media
// player, in its own window or in an X window of a given size with the
// player's engine options. Commands on stdin, one per line:
//   open PATH | seek MS | pause | play | quit
//
//   plainvlc [--embed WxH] [--option ARG]... FILE
#include <vlc/vlc.h>
#include <vlc_common.h>
#include <vlc_variables.h>

#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv)
{
    const char* pszArgs[64];
    int nArgs = 0;
    int nWidth = 0, nHeight = 0;
    const char* pszFile = NULL;
    const char* pszVout = "xcb_x11";
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--embed") && i + 1 < argc)
            sscanf(argv[++i], "%dx%d", &nWidth, &nHeight);
        else if (!strcmp(argv[i], "--vout") && i + 1 < argc)
            pszVout = argv[++i];
        else if (!strcmp(argv[i], "--option") && i + 1 < argc && nArgs < 63)
            pszArgs[nArgs++] = argv[++i];
        else
            pszFile = argv[i];
    }
    if (!pszFile) {
        fprintf(stderr, "usage: plainvlc [--embed WxH] [--vout NAME] [--option ARG]... FILE\n");
        return 2;
    }
    Display* pDisplay = NULL;
    if (nWidth > 0) {
        XInitThreads();
        pDisplay = XOpenDisplay(NULL);
        if (!pDisplay)
            return 1;
    }
    libvlc_instance_t* pInstance = libvlc_new(nArgs, pszArgs);
    if (!pInstance)
        return 1;
    libvlc_media_player_t* pPlayer = libvlc_media_player_new(pInstance);
    if (pDisplay) {
        const Window win = XCreateSimpleWindow(pDisplay, DefaultRootWindow(pDisplay), 0, 0, (unsigned)nWidth,
                                               (unsigned)nHeight, 0, 0, BlackPixel(pDisplay, 0));
        XStoreName(pDisplay, win, "plainvlc");
        XMapWindow(pDisplay, win);
        XSync(pDisplay, False);
        libvlc_media_player_set_xwindow(pPlayer, (uint32_t)win);
    }
    // As the player does: the output is chosen on the player object, after
    // the window (which resets it).
    var_SetString((vlc_object_t*)pPlayer, "vout", pszVout);
    libvlc_media_t* pMedia = strstr(pszFile, "://") ? libvlc_media_new_location(pInstance, pszFile)
                                                    : libvlc_media_new_path(pInstance, pszFile);
    libvlc_media_player_set_media(pPlayer, pMedia);
    libvlc_media_release(pMedia);
    libvlc_media_player_play(pPlayer);

    char szLine[4096];
    while (fgets(szLine, sizeof szLine, stdin)) {
        szLine[strcspn(szLine, "\n")] = 0;
        if (!strncmp(szLine, "open ", 5)) {
            const char* pszPath = szLine + 5;
            libvlc_media_t* pNext = strstr(pszPath, "://") ? libvlc_media_new_location(pInstance, pszPath)
                                                           : libvlc_media_new_path(pInstance, pszPath);
            libvlc_media_player_set_media(pPlayer, pNext);
            libvlc_media_release(pNext);
            libvlc_media_player_play(pPlayer);
        } else if (!strncmp(szLine, "seek ", 5)) {
            libvlc_media_player_set_time(pPlayer, atoll(szLine + 5));
        } else if (!strcmp(szLine, "pause")) {
            libvlc_media_player_set_pause(pPlayer, 1);
        } else if (!strcmp(szLine, "play")) {
            libvlc_media_player_set_pause(pPlayer, 0);
        } else if (!strcmp(szLine, "quit")) {
            break;
        }
    }
    libvlc_media_player_stop(pPlayer);
    libvlc_media_player_release(pPlayer);
    libvlc_release(pInstance);
    if (pDisplay)
        XCloseDisplay(pDisplay);
    return 0;
}
