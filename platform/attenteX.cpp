// Blocking on the X server's connection ourselves, rather than in SDL_WaitEventTimeout.
#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <cstring>
#include <vector>

#include "platform/interne.h"

namespace plat::interne {

// While SDL_WaitEventTimeout waits, every input event makes SDL post a wake-up message to the newest
// window, on a second X connection. When that window is the menu or a dialog the click closes, the server
// may handle our XDestroyWindow first: the message fails with BadWindow, and Xlib ends the process then or
// when SDL closes that connection at exit (status 1). Waiting here posts no such message.
bool AttendEcranX(int millisecondes) {
    const char* pilote = SDL_GetCurrentVideoDriver();
    if (!pilote || std::strcmp(pilote, "x11") != 0) return false;
    for (const Forme* f : etat().formes) {
        if (!f->fenetre()) continue;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(f->fenetre(), &info) || info.subsystem != SDL_SYSWM_X11) return false;
        // SDL has read every queued X event into its own queue, so the socket is all there is to watch,
        // with the pipe on which a second copy's request arrives and the network's sockets.
        std::vector<pollfd> p{{ConnectionNumber(info.info.x11.display), POLLIN, 0}};
        if (fdReveil() >= 0) p.push_back({fdReveil(), POLLIN, 0});
        DescripteursVeilleurs(p);
        poll(p.data(), p.size(), millisecondes);
        return true;
    }
    return false;
}

}  // namespace plat::interne
