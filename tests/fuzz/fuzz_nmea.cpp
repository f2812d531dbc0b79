// GPS bytes from a serial line: the framer cuts packets out of chunks of any
// size and holds at most its bound; every packet decodes and reports; a fix
// said valid lies on the Earth.

#include "fuzz_check.h"
#include "location/nmea.h"

#include <cstdint>

using namespace duskwheel;

namespace {

void Decode(std::string_view packet) {
    const RmcPacket decoded = DecodeRmcPacket(packet);
    // Under the sanitizers: the report of any packet reads only its bytes.
    RmcReportLines(decoded);
    if (decoded.outcome == RmcOutcome::Valid) {
        fuzz::Check(decoded.fix.latitude >= -90 && decoded.fix.latitude <= 90 &&
                        decoded.fix.longitude >= -180 && decoded.fix.longitude <= 180,
                    "a valid fix lies on the Earth", std::string(packet));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte sets the size of the chunks the port delivers.
    const std::size_t chunk = 1 + data[0] % 97;
    const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
    NmeaFramer framer;
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
        for (const std::string& packet : framer.Feed(stream.substr(at, chunk))) {
            fuzz::Check(packet.starts_with(kRmcStart) && packet.ends_with(kRmcStop),
                        "a packet runs from its start string to its stop string", packet);
            Decode(packet);
        }
        fuzz::Check(framer.PendingBytes() <= NmeaFramer::kMaxPacketBytes,
                    "the framer holds at most its bound");
    }
    Decode(stream);
    SplitRmcFields(stream);
    NmeaAngleToDegrees(stream);
    return 0;
}
