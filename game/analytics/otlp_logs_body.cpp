/*
 * Writes queued events as OTLP JSON by appending straight to one string, with no JSON tree in
 * between. OtlpLogsBody writes the resource, then AppendScope for each consumer that has events,
 * which goes through the batch and calls AppendRecord and AppendAttributes for each match. An
 * event meant for several consumers is therefore written several times, each in that consumer's
 * form. The helpers do not check the structure, so each caller must place its own commas and
 * closing brackets.
 */
#include "game/analytics/otlp_logs_body.h"

#include <array>
#include <charconv>
#include <cmath>

namespace game {

namespace {

// The order here is the order of the scopes in the body.
constexpr std::array<AnalyticsConsumer, 3> kConsumers{kConsumerApp, kConsumerSocial,
                                                      kConsumerAttribution};

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte's top bits give the length: 0xE2 is 1110 0010, so c >> 4 is 0xE and three bytes
  // are expected. A stray continuation byte such as 0x82 matches no row and gives 0.
  std::size_t n = c < 0x80           ? 1
                  : (c >> 5) == 0x6  ? 2
                  : (c >> 4) == 0xE  ? 3
                  : (c >> 3) == 0x1E ? 4
                                     : 0;
  // A sequence that runs past the end of the text counts as invalid, which also keeps the loop
  // below within s.
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return 0;
  }
  return n;
}

// A JSON string; bytes that are not UTF-8 become U+FFFD, so a collector never refuses the
// batch over one bad name.
void AppendString(std::string& out, std::string_view s) {
  out += '"';
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
      ++i;
    } else if (std::size_t n = Utf8Length(s, i)) {
      out.append(s.substr(i, n));
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      // Only one byte is skipped, so a good character right after a bad byte is still kept.
      ++i;
    }
  }
  out += '"';
}

void AppendInt(std::string& out, std::int64_t v) {
  // The longest 64-bit value, the minimum, takes 20 characters, so to_chars cannot run out of
  // room.
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, end);
}

void AppendDouble(std::string& out, double v) {
  // JSON has no NaN or infinity; the protobuf JSON mapping writes them as strings.
  if (std::isnan(v)) {
    out += "\"NaN\"";
  } else if (std::isinf(v)) {
    out += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  } else {
    // to_chars writes the shortest text that reads back as the same double, at most 24 characters,
    // and ignores the locale, so the decimal mark stays a point.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, end);
  }
}

// Leaves the attribute and its value object open; the caller adds the typed field and closes both
// with "}}".
void AppendKey(std::string& out, std::string_view key) {
  out += "{\"key\":";
  AppendString(out, key);
  out += ",\"value\":{";
}

void AppendText(std::string& out, std::string_view key, std::string_view text) {
  AppendKey(out, key);
  out += "\"stringValue\":";
  AppendString(out, text);
  out += "}}";
}

// With bools false, a boolean falls through to the last branch and is sent as its text.
void AppendTyped(std::string& out, const std::string& key, const AnalyticValue& v, bool bools) {
  if (v.isInt()) {
    AppendKey(out, key);
    out += "\"intValue\":\"";
    AppendInt(out, v.asInt());
    out += "\"}}";
  } else if (v.isFloat()) {
    AppendKey(out, key);
    out += "\"doubleValue\":";
    AppendDouble(out, v.asFloat());
    out += "}}";
  } else if (v.isBool() && bools) {
    AppendKey(out, key);
    out += v.asBool() ? "\"boolValue\":true}}" : "\"boolValue\":false}}";
  } else {
    AppendText(out, key, v.ToText());
  }
}

void AppendAttributes(std::string& out, AnalyticsConsumer consumer, const QueuedEvent& e,
                      const std::map<std::string, std::string>& tokens) {
  out += "\"attributes\":[";
  // This attribute comes first in each list, so those after it can put a comma before themselves
  // without a check.
  AppendText(out, "event.name", e.name);
  if (consumer == kConsumerAttribution) {
    auto token = tokens.find(e.name);
    out += ',';
    // An event without a token still gets the attribute, with an empty string.
    AppendText(out, "attribution.token", token == tokens.end() ? "" : token->second);
  }
  if (e.params) {
    for (const auto& [key, value] : *e.params) {
      out += ',';
      if (consumer == kConsumerAttribution) {
        AppendText(out, key, value.ToText());
      } else {
        AppendTyped(out, key, value, consumer == kConsumerSocial);
      }
    }
  }
  out += ']';
}

void AppendRecord(std::string& out, AnalyticsConsumer consumer, const QueuedEvent& e,
                  const std::map<std::string, std::string>& tokens) {
  out += "{\"timeUnixNano\":\"";
  AppendInt(out, e.timeUnixNano);
  out += "\",\"observedTimeUnixNano\":\"";
  AppendInt(out, e.timeUnixNano);
  out += "\",\"severityNumber\":9,\"severityText\":\"INFO\",\"eventName\":";
  AppendString(out, e.name);
  out += ",\"body\":{\"stringValue\":";
  AppendString(out, e.name);
  out += "},";
  AppendAttributes(out, consumer, e, tokens);
  out += '}';
}

void AppendScope(std::string& out, AnalyticsConsumer consumer,
                 const std::vector<QueuedEvent>& events,
                 const std::map<std::string, std::string>& tokens) {
  out += "{\"scope\":{\"name\":";
  AppendString(out, OtlpScopeName(consumer));
  out += "},\"logRecords\":[";
  bool first = true;
  for (const QueuedEvent& e : events) {
    // consumers is a set of bits: 5 is 4 + 1, so such an event appears under the app and
    // attribution scopes but not the social one.
    if (!(e.consumers & consumer)) continue;
    if (!first) out += ',';
    first = false;
    AppendRecord(out, consumer, e, tokens);
  }
  out += "]}";
}

}  // namespace

const char* OtlpScopeName(AnalyticsConsumer consumer) {
  switch (consumer) {
    case kConsumerApp:
      return "brickvolley.app";
    case kConsumerSocial:
      return "brickvolley.social";
    case kConsumerAttribution:
      return "brickvolley.attribution";
  }
  // Reached only for a value that is not exactly one of the three bits, such as a combination of
  // them.
  return "brickvolley";
}

std::string OtlpLogsBody(const OtlpResource& resource, const std::vector<QueuedEvent>& events,
                         const std::map<std::string, std::string>& tokens) {
  std::string out;
  // A rough guess to save reallocations, not a limit; the string grows past it when needed.
  out.reserve(64 + events.size() * 400);
  out += "{\"resourceLogs\":[{\"resource\":{\"attributes\":[";
  AppendText(out, "service.name", resource.serviceName);
  out += ',';
  AppendText(out, "service.version", resource.serviceVersion);
  out += ',';
  AppendText(out, "app.installation.id", resource.installId);
  out += "]},\"scopeLogs\":[";
  bool first = true;
  for (AnalyticsConsumer consumer : kConsumers) {
    bool any = false;
    // A consumer that no event names gets no scope at all, and an empty batch gives an empty
    // scopeLogs array.
    for (const QueuedEvent& e : events) any = any || (e.consumers & consumer);
    if (!any) continue;
    if (!first) out += ',';
    first = false;
    AppendScope(out, consumer, events, tokens);
  }
  out += "]}]}";
  return out;
}

}  // namespace game
