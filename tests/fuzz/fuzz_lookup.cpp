// The web lookup: any page parses to an answer or an error, an answer lies on
// the Earth and explains itself; any typed text or name gives a query that
// holds only what a query may hold, and a name is one value of it; a country
// code sent by the service is kept only as two lower-case letters.

#include "fuzz_check.h"
#include "location/lookup_answer.h"
#include "location/lookup_request.h"
#include "location/nominatim.h"

#include <cstdint>

using namespace duskwheel;

namespace {

bool IsQueryByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '%' || c == '&' || c == '=';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const ParsedLookupAnswer answer = ParseLookupAnswer(text);
    if (answer.error == LookupAnswerError::None) {
        fuzz::Check(answer.answer.latitude >= -90 && answer.answer.latitude <= 90 &&
                        answer.answer.longitude >= -180 && answer.answer.longitude <= 180,
                    "an answer lies on the Earth", std::string(text));
        fuzz::Check(ExplainLookupAnswer(answer.answer)
                        .starts_with("Status=" + std::to_string(answer.answer.status) +
                                     "  Accuracy=" + std::to_string(answer.answer.accuracy) +
                                     "  Latitude="),
                    "an answer explains its own status and accuracy", std::string(text));
    }

    NominatimReply reply;
    reply.found = true;
    reply.lat = "0";
    reply.lon = "0";
    reply.countryCode = std::string(text);
    const std::string code = MapNominatimReply(reply).countryCode;
    fuzz::Check(code.empty() || (code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' &&
                                 code[1] >= 'a' && code[1] <= 'z'),
                "a country code is two lower-case letters or none", code);

    const LookupRequest fields = MakeLookupRequest(std::string(text), std::string(text), 0, 0, 0);
    for (const std::string& query :
         {TypedLookupQuery(text), TypedNominatimQuery(text), PercentEncode(text),
          LookupRequestQuery(fields), NominatimQuery(fields)}) {
        for (char c : query) {
            fuzz::Check(IsQueryByte(c), "a query holds only query bytes", query);
        }
    }
    // Whatever a name holds, the request keeps its six fields.
    const std::string built = LookupRequestQuery(fields);
    std::size_t pairs = 1;
    for (const char c : built) {
        pairs += c == '&' ? 1 : 0;
    }
    fuzz::Check(pairs == 6, "a name is one value of the request", built);
    return 0;
}
