/*
 * Turns the argument list into a CommandLine. Parse keeps two tables, one of flags that take a
 * value, each with a setter that checks and stores it, and one of plain switches that point at a
 * bool. A loop looks every argument up in them, and rules about which flags go together are tested
 * after it, so the order of flags on the line does not matter. The first fault stops the parse
 * with a message in `error`.
 */
#include "game/app/command_line.h"

#include <charconv>
#include <functional>
#include <map>

namespace game {

namespace {

// The whole text has to be the number: "12x" stops at the x and fails, as do an empty text, a
// leading plus or space, and a number too big for long long. `out` may already be overwritten when
// the range test fails, so use it only after true.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && out >= min && out <= max;
}

// "7" gives 7-7 and "3-9" gives 3-9; "9-3" is refused. "-5" is refused as well, since the dash at
// the front leaves an empty first number. The upper bound keeps both casts to int exact.
bool ParseRange(const std::string& text, std::pair<int, int>& out) {
  auto dash = text.find('-');
  long long a = 0, b = 0;
  if (dash == std::string::npos) {
    if (!ParseInt(text, 1, 1000000, a)) return false;
    out = {static_cast<int>(a), static_cast<int>(a)};
    return true;
  }
  if (!ParseInt(text.substr(0, dash), 1, 1000000, a) ||
      !ParseInt(text.substr(dash + 1), 1, 1000000, b) || b < a) {
    return false;
  }
  out = {static_cast<int>(a), static_cast<int>(b)};
  return true;
}

// "800x600" gives w 800 and h 600, each side from 64 to 8192. w and h are written only once both
// sides are good.
bool ParseSize(const std::string& text, int& w, int& h) {
  auto x = text.find('x');
  long long a = 0, b = 0;
  if (x == std::string::npos || !ParseInt(text.substr(0, x), 64, 8192, a) ||
      !ParseInt(text.substr(x + 1), 64, 8192, b)) {
    return false;
  }
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

using Setter = std::function<bool(const std::string&)>;

// A flag whose value is a whole number in [min, max], stored in `out` (an int or an optional).
template <class Int>
Setter IntFlag(long long min, long long max, Int& out) {
  // `out` is held by reference, so the field must outlive the setter; Parse keeps both the setters
  // and the CommandLine as locals. The bounds are copied.
  return [min, max, &out](const std::string& v) {
    long long n = 0;
    if (!ParseInt(v, min, max, n)) return false;
    out = static_cast<int>(n);
    return true;
  };
}

}  // namespace

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
  CommandLine cl;
  // A setter returns false to have the loop report a bad value. Some store the value before they
  // test it, which does not show outside because Parse then returns nothing. A flag given twice
  // keeps its last value.
  const std::map<std::string, Setter> withValue = {
      {"--frames", IntFlag(0, 100000000, cl.frames)},
      {"--levels",
       [&](const std::string& v) {
         std::pair<int, int> r;
         if (!ParseRange(v, r)) return false;
         cl.levels = r;
         return true;
       }},
      {"--seed",
       [&](const std::string& v) {
         long long n = 0;
         // Read as a signed number, so a seed ends at INT64_MAX and a negative one is refused
         // before the cast could wrap it.
         if (!ParseInt(v, 0, INT64_MAX, n)) return false;
         cl.seed = static_cast<std::uint64_t>(n);
         return true;
       }},
      {"--stop-at-turn", IntFlag(1, 100000, cl.stopAtTurn)},
      {"--tries", IntFlag(1, 10000, cl.tries)},
      {"--jobs", IntFlag(1, 1024, cl.jobs)},
      {"--shape", [&](const std::string& v) { return !(cl.shapeDir = v).empty(); }},
      {"--report",
       [&](const std::string& v) {
         cl.reportPath = v;
         return !v.empty();
       }},
      {"--screenshot",
       [&](const std::string& v) {
         cl.screenshotPath = v;
         return !v.empty();
       }},
      {"--scene",
       [&](const std::string& v) {
         cl.scene = v;
         return !v.empty();
       }},
      {"--contact-sheet", [&](const std::string& v) { return !(cl.contactSheetDir = v).empty(); }},
      {"--data-dir",
       [&](const std::string& v) {
         cl.dataDir = v;
         return !v.empty();
       }},
      {"--assets",
       [&](const std::string& v) {
         cl.assetsDir = v;
         return !v.empty();
       }},
      {"--lang",
       [&](const std::string& v) {
         cl.lang = v;
         return v == "en" || v == "zh-Hans" || v == "zh-Hant";
       }},
      {"--size", [&](const std::string& v) { return ParseSize(v, cl.width, cl.height); }},
      {"--remote-config",
       [&](const std::string& v) {
         cl.remoteConfig = v;
         return !v.empty();
       }},
      {"--analytics-log", [&](const std::string& v) { return !(cl.analyticsLog = v).empty(); }},
      {"--analytics-collector",
       [&](const std::string& v) { return !(cl.analyticsCollector = v).empty(); }},
      {"--referrer-host", [&](const std::string& v) { return !(cl.referrerHost = v).empty(); }},
      {"--attribution", [&](const std::string& v) { return !(cl.attributionDoc = v).empty(); }},
  };
  const std::map<std::string, bool*> switches = {
      {"--help", &cl.help},
      {"-h", &cl.help},
      {"--headless", &cl.headless},
      {"--autoplay", &cl.autoplay},
      {"--difficulty", &cl.difficulty},
      {"--check-assets", &cl.checkAssets},
      {"--dev-log", &cl.devLog},
      {"--product", &cl.product},
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i], value;
    bool inlineValue = false;
    // "--size=800x600" splits into --size and 800x600. Only the first equals sign counts, so a
    // value may hold more of them, and an argument without two leading dashes is never split.
    if (auto eq = flag.find('='); eq != std::string::npos && flag.rfind("--", 0) == 0) {
      value = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
      inlineValue = true;
    }
    // A switch takes no value: "--headless=1" fails this test, is not in the other table either,
    // and ends as an unknown option.
    if (auto s = switches.find(flag); s != switches.end() && !inlineValue) {
      *s->second = true;
      continue;
    }
    auto w = withValue.find(flag);
    if (w == withValue.end()) {
      // Quotes args[i] rather than `flag`, which has lost its inline value by now.
      error = "unknown option '" + args[i] + "'";
      return std::nullopt;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = "option '" + flag + "' needs a value";
        return std::nullopt;
      }
      // Takes the next argument whatever it looks like, even with leading dashes, and moves i past
      // it so that the loop does not read it as a flag.
      value = args[++i];
    }
    // An inline value may be empty, as in "--frames="; it is left to the setter to refuse it.
    if (!w->second(value)) {
      error = "bad value '" + value + "' for option '" + flag + "'";
      return std::nullopt;
    }
  }
  if (cl.difficulty && cl.autoplay) {
    error = "--difficulty and --autoplay are two different runs";
    return std::nullopt;
  }
  if (cl.difficulty && !cl.dataDir.empty()) {
    error = "--difficulty plays every stage in a scratch save folder of its own: no --data-dir";
    return std::nullopt;
  }
  // tries and jobs are optionals, so this asks whether the flag was given, not what number it
  // holds.
  if ((cl.tries || cl.jobs || !cl.shapeDir.empty()) && !cl.difficulty) {
    error = "--tries, --jobs and --shape go with --difficulty";
    return std::nullopt;
  }
  if (!cl.screenshotPath.empty() && cl.scene.empty()) {
    error = "--screenshot needs --scene NAME";
    return std::nullopt;
  }
  return cl;
}

// The defaults in this text are typed by hand; those for --size and --seed repeat the initial
// values in CommandLine and have to change with them.
std::string CommandLine::Usage(const std::string& program) {
  return "usage: " + program + R"( [options]
  (no options)            open the game window
  --size WxH              window size in pixels (default 540x960)
  --headless              run without a window
  --frames N              run N frames, then exit
  --autoplay              let the bot play through the real input path
  --levels A-B            the stages the bot plays (with --autoplay or --difficulty)
  --seed S                seed of the random generator (default 1)
  --report FILE.json      per-level report of an autoplay run
  --stop-at-turn N        (with --autoplay) stop the process (SIGSTOP) once the stage in play
                          is saved at the start of turn N, for a test to kill it there
  --difficulty            measure how hard stages are for people: the player models play
                          each stage --tries N times (default 20) per setting, over --jobs N
                          worker processes (default: every core); --report FILE.csv writes
                          the table and FILE.png the plot of win rate against stage;
                          --shape DIR puts the stages on the curve, their files into DIR
  --screenshot FILE.png --scene NAME [--frames N]
                          render a scene offscreen to a PNG and exit
  --contact-sheet DIR     render every scene in English and Chinese into one PNG per language
                          in DIR (brickvolley-en.png, brickvolley-zh-Hans.png) and exit
  --check-assets          check every level, table, layout, effect and sprite; exit 1 on faults
  --data-dir DIR          where saves live (default $XDG_DATA_HOME/brickvolley)
  --assets DIR            where the game data is (default: the installed assets)
  --lang en|zh-Hans|zh-Hant
                          text language (default: the system language)
  --remote-config FILE|URL
                          remote settings document (default: none, local defaults)
  --analytics-log FILE    one JSON line per analytics event: what it carried and where it went
  --analytics-collector URL
                          OpenTelemetry collector for analytics (default: none, nothing is sent)
  --referrer-host HOST    host of the install-referrer endpoint (default: none, no report)
  --attribution FILE      attribution document the attribution stand-in reports
  --dev-log               print diagnostic lines
  --product               product switches (no test configuration)
  --help                  this text
)";
}

}  // namespace game
