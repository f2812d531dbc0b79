// The web lookup: any page parses to an answer or an error, an answer lies on
// the Earth and explains itself; any request text gives a query that holds
// only what a query may hold, and a request read back from its text is itself.

#include "fuzz_check.h"
#include "location/lookup.h"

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

    for (const std::string& query :
         {LookupQueryForSending(text), NominatimQueryForSending(text), PercentEncode(text)}) {
        for (char c : query) {
            fuzz::Check(IsQueryByte(c), "a query holds only query bytes", query);
        }
    }
    if (const auto request = ParseLookupRequestText(text)) {
        fuzz::Check(ParseLookupRequestText(LookupRequestText(*request)) == request,
                    "a request's text reads back as the same request", std::string(text));
    }
    return 0;
}
