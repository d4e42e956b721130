// Starts a program and tells how long its window took to reach the screen,
// seen from outside the program through the X Damage extension: every
// drawing into the watched rectangle of the root window is reported, and
// the rectangle's pixels are read back after each report.
//
//   first_paint_probe [--bar] [--quiet MS] X Y WIDTH HEIGHT -- PROGRAM ARGS...
//
// Prints, in milliseconds from just before the program was started:
//   first=   most of the rectangle drawn over (the window's first paint)
//   page=    with --bar: the bar's page number on its face-grey well, so
//            the first page has been read and drawn
//   settled= the last drawing into the rectangle before it stayed quiet
//            for kQuietMs (or the MS of --quiet: a window that paints once
//            need not be watched as long as the bar's late icons)
// then ends the program with SIGTERM and waits for it. The rectangle must
// show the plain root window first (a window of a previous start gone).
// QX_PROBE_TRACE=1 prints every drawing seen and the share of it changed.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kQuietMs = 700;
constexpr int kGiveUpMs = 20000;
constexpr int kClearWaitMs = 3000;
// The share of the rectangle that must have changed for the window to count as painted.
constexpr double kPaintedShare = 0.5;

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct Options {
  bool bar = false;
  int quietMs = kQuietMs;
  Rect rect;
  char** program = nullptr;
};

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "first_paint_probe: %s\n", what);
  std::exit(2);
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  int i = 1;
  if (i < argc && std::strcmp(argv[i], "--bar") == 0) {
    options.bar = true;
    ++i;
  }
  if (i + 1 < argc && std::strcmp(argv[i], "--quiet") == 0) {
    options.quietMs = std::atoi(argv[i + 1]);
    if (options.quietMs <= 0) return std::nullopt;
    i += 2;
  }
  if (argc - i < 6) return std::nullopt;
  options.rect = {std::atoi(argv[i]), std::atoi(argv[i + 1]), std::atoi(argv[i + 2]),
                  std::atoi(argv[i + 3])};
  if (std::strcmp(argv[i + 4], "--") != 0 || options.rect.width <= 0 || options.rect.height <= 0) {
    return std::nullopt;
  }
  options.program = argv + i + 5;
  return options;
}

class Screen {
 public:
  explicit Screen(const Rect& rect) : rect_(rect) {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) Fail("cannot open the display");
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (damage == nullptr || !damage->present) Fail("the display has no Damage extension");
    damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
    free(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1),
                                        nullptr));
    const xcb_damage_damage_t id = xcb_generate_id(connection_);
    xcb_damage_create(connection_, id, root_, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(connection_);
  }
  ~Screen() { xcb_disconnect(connection_); }

  int Fd() const { return xcb_get_file_descriptor(connection_); }

  // True when a drawing reported since the last call touched the rectangle.
  bool TakeDamage() {
    bool touched = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      if ((event->response_type & 0x7f) == damageEvent_) {
        const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
        touched |= Touches(notify->area);
      }
      free(event);
    }
    if (xcb_connection_has_error(connection_)) Fail("the display went away");
    return touched;
  }

  // The rectangle's pixels as 0xRRGGBB, row by row (24 or 32 bits a pixel).
  std::vector<std::uint32_t> Pixels() {
    xcb_get_image_reply_t* reply =
        xcb_get_image_reply(connection_,
                            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, rect_.x,
                                          rect_.y, rect_.width, rect_.height, ~0u),
                            nullptr);
    if (reply == nullptr) Fail("cannot read the screen's pixels");
    const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply));
    const size_t count = static_cast<size_t>(rect_.width) * rect_.height;
    if (static_cast<size_t>(xcb_get_image_data_length(reply)) < count * 4) {
      Fail("the screen is not 24 or 32 bits a pixel");
    }
    std::vector<std::uint32_t> pixels(count);
    for (size_t i = 0; i < count; ++i) pixels[i] = data[i] & 0xFFFFFF;
    free(reply);
    return pixels;
  }

 private:
  bool Touches(const xcb_rectangle_t& area) const {
    return area.x < rect_.x + rect_.width && area.x + area.width > rect_.x &&
           area.y < rect_.y + rect_.height && area.y + area.height > rect_.y;
  }

  Rect rect_;
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  std::uint8_t damageEvent_ = 0;
};

bool IsPlain(const std::vector<std::uint32_t>& pixels) {
  for (std::uint32_t pixel : pixels) {
    if (pixel != pixels.front()) return false;
  }
  return true;
}

double ChangedShare(const std::vector<std::uint32_t>& before,
                    const std::vector<std::uint32_t>& now) {
  size_t changed = 0;
  for (size_t i = 0; i < now.size(); ++i) changed += before[i] != now[i] ? 1 : 0;
  return static_cast<double>(changed) / static_cast<double>(now.size());
}

// The page number is drawn in dark blue on the well at (543, 3)–(556, 16);
// the well is light aqua while the page loads and face grey once it is drawn.
bool BarPageShown(const std::vector<std::uint32_t>& pixels, int width) {
  const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; };
  if (width < 632 || at(543, 3) != 0xC0C0C0 || at(556, 16) != 0xC0C0C0) return false;
  for (int y = 3; y <= 16; ++y) {
    for (int x = 543; x <= 556; ++x) {
      if (at(x, y) == 0x000080) return true;
    }
  }
  return false;
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = ParseOptions(argc, argv);
  if (!options) {
    std::fprintf(
        stderr,
        "usage: first_paint_probe [--bar] [--quiet MS] X Y WIDTH HEIGHT -- PROGRAM ARGS...\n");
    return 2;
  }
  Screen screen(options->rect);
  // The window of the previous start may still be going away.
  std::vector<std::uint32_t> before = screen.Pixels();
  for (int wait = 0; !IsPlain(before) && wait < kClearWaitMs; wait += 10) {
    poll(nullptr, 0, 10);
    before = screen.Pixels();
  }
  if (!IsPlain(before)) Fail("the rectangle does not show the plain root window");
  screen.TakeDamage();

  const Clock::time_point start = Clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, options->program[0], nullptr, nullptr, options->program, environ) != 0) {
    Fail("cannot start the program");
  }

  const bool trace = std::getenv("QX_PROBE_TRACE") != nullptr;
  double first = -1;
  double page = -1;
  double settled = -1;
  bool exited = false;
  while (MsSince(start) < kGiveUpMs) {
    const double sinceLast = settled < 0 ? 0 : MsSince(start) - settled;
    if (first >= 0 && (!options->bar || page >= 0) && sinceLast >= options->quietMs) break;
    pollfd fd{screen.Fd(), POLLIN, 0};
    poll(&fd, 1, 20);
    int status = 0;
    if (!exited && waitpid(child, &status, WNOHANG) == child) {
      exited = true;
      std::fprintf(stderr, "first_paint_probe: the program ended (status %d)\n", status);
      break;
    }
    if (!screen.TakeDamage()) continue;
    const double now = MsSince(start);
    const std::vector<std::uint32_t> pixels = screen.Pixels();
    const double share = ChangedShare(before, pixels);
    if (trace) std::fprintf(stderr, "%8.2f ms: %.3f of the rectangle drawn\n", now, share);
    if (first < 0 && share >= kPaintedShare) first = now;
    if (first >= 0) settled = now;
    if (options->bar && page < 0 && BarPageShown(pixels, options->rect.width)) page = now;
  }
  if (!exited) {
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
  }
  if (first < 0 || (options->bar && page < 0)) {
    const std::vector<std::uint32_t> last = screen.Pixels();
    std::fprintf(stderr,
                 "first_paint_probe: the window was not seen in %d ms (first=%.2f page=%.2f; "
                 "pixels now %06x at the left, %06x in the middle)\n",
                 kGiveUpMs, first, page, last.front(), last[last.size() / 2]);
    return 1;
  }
  std::printf("first=%.2f page=%.2f settled=%.2f\n", first, page, settled);
  return 0;
}
