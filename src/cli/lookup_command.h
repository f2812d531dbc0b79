#pragma once

namespace CLI {
class App;
}

namespace duskwheel::cli {

class Context;

// lookup (the web location lookup), about, check-version.
void AddLookupCommands(CLI::App& app, Context& ctx);

} // namespace duskwheel::cli
