/*
 * Plays the source side of a drag with a small state machine. DropPath reads the protocol version
 * the target announces, makes a window of its own to own the selection, and announces the drag. It
 * then polls for events: an accepting status triggers the drop, requests for the selection are
 * answered with the file's URI, and the finished message ends the wait. Five seconds without that
 * end count as failure.
 */
#include "x11_drop.h"

#include <chrono>
#include <cstring>
#include <thread>

#include <X11/Xatom.h>

namespace qvs::test {

namespace {

using Clock = std::chrono::steady_clock;

std::string FileUri(const std::string& path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       std::strchr("/-._~", c) != nullptr;
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "\r\n";
}

struct Atoms {
  explicit Atoms(Display* d)
      : aware(XInternAtom(d, "XdndAware", False)),
        enter(XInternAtom(d, "XdndEnter", False)),
        position(XInternAtom(d, "XdndPosition", False)),
        status(XInternAtom(d, "XdndStatus", False)),
        leave(XInternAtom(d, "XdndLeave", False)),
        drop(XInternAtom(d, "XdndDrop", False)),
        finished(XInternAtom(d, "XdndFinished", False)),
        selection(XInternAtom(d, "XdndSelection", False)),
        copy(XInternAtom(d, "XdndActionCopy", False)),
        uri_list(XInternAtom(d, "text/uri-list", False)) {}
  Atom aware, enter, position, status, leave, drop, finished, selection, copy, uri_list;
};

// With an empty event mask the X server delivers the event to the client that created the window,
// whatever events it selected.
void Send(Display* display, Window target, Atom type, long l0, long l1, long l2, long l3, long l4) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = target;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = l0;
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  XSendEvent(display, target, False, NoEventMask, &event);
  XFlush(display);
}

// A reply goes out even when the request cannot be met: property None tells the requestor so,
// where silence would leave it waiting.
void AnswerSelection(Display* display, const XSelectionRequestEvent& request, const Atoms& atoms,
                     const std::string& uri) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property = None;
  if (request.target == atoms.uri_list && request.property != None) {
    // The data must be in place before the notification, since the requestor reads the property as
    // soon as it is told.
    XChangeProperty(display, request.requestor, request.property, atoms.uri_list, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(uri.data()),
                    static_cast<int>(uri.size()));
    reply.xselection.property = request.property;
  }
  XSendEvent(display, request.requestor, False, NoEventMask, &reply);
  XFlush(display);
}

}  // namespace

bool DropPath(Display* display, Window target, const std::string& absolute_path, std::string* why) {
  const Atoms atoms(display);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long version = 0;
  if (XGetWindowProperty(display, target, atoms.aware, 0, 1, False, AnyPropertyType, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr) {
    // Xlib hands back 32-bit properties as an array of long, whatever the width of long. Without
    // the property the version stays 0.
    if (count == 1) version = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    XFree(data);
  }
  if (version <= 0) {
    *why = "the window takes no drops (no XdndAware)";
    return false;
  }
  // The lower of the two sides' versions is used, and this side speaks 5 at most.
  if (version > 5) version = 5;

  const Window root = DefaultRootWindow(display);
  // Never mapped; it only gives the target an address to answer and the selection an owner.
  const Window source = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
  // Owned before the drag is announced, so the target may ask for the data at once.
  XSetSelectionOwner(display, atoms.selection, source, CurrentTime);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, target, &attributes);
  int root_x = 0, root_y = 0;
  Window child = 0;
  XTranslateCoordinates(display, target, root, attributes.width / 2, attributes.height / 2, &root_x,
                        &root_y, &child);

  const std::string uri = FileUri(absolute_path);
  // The version sits in the top byte, 5 giving 0x05000000. The clear low bit says that the types
  // all fit in this message, here one and two empty places.
  Send(display, target, atoms.enter, static_cast<long>(source), version << 24,
       static_cast<long>(atoms.uri_list), None, None);
  // The window's middle in root coordinates, packed into one value: 300,200 becomes 0x012C00C8.
  Send(display, target, atoms.position, static_cast<long>(source), 0, (root_x << 16) | root_y,
       CurrentTime, static_cast<long>(atoms.copy));

  // Remembers whether the drop was sent, so that a further status message does not send a second
  // one.
  enum class Stage { AwaitStatus, AwaitFinished } stage = Stage::AwaitStatus;
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  bool done = false;
  while (!done && Clock::now() < deadline) {
    // XPending keeps XNextEvent from blocking, which would defeat the deadline.
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      // Answered at either stage, as a target may read the data while the drag is still going on.
      if (event.type == SelectionRequest) {
        AnswerSelection(display, event.xselectionrequest, atoms, uri);
      } else if (event.type == ClientMessage && event.xclient.message_type == atoms.status &&
                 stage == Stage::AwaitStatus) {
        // Bit 0 says whether the target accepts. After a refusal the leave message ends the drag
        // on its side.
        if ((event.xclient.data.l[1] & 1) == 0) {
          Send(display, target, atoms.leave, static_cast<long>(source), 0, 0, 0, 0);
          *why = "the window refused the drop";
          XDestroyWindow(display, source);
          return false;
        }
        Send(display, target, atoms.drop, static_cast<long>(source), 0, CurrentTime, 0, 0);
        stage = Stage::AwaitFinished;
      } else if (event.type == ClientMessage && event.xclient.message_type == atoms.finished) {
        done = true;
      }
    }
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Destroying the window also gives up the selection, so it has to outlast the target's requests.
  XDestroyWindow(display, source);
  XFlush(display);
  if (!done)
    *why = stage == Stage::AwaitStatus ? "no answer to the drag" : "the drop did not finish";
  return done;
}

}  // namespace qvs::test
