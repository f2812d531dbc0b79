#pragma once

namespace CLI {
class App;
}

namespace duskwheel::cli {

class Context;

// town add / set / delete, select, conventions.
void AddTownCommands(CLI::App& app, Context& ctx);

} // namespace duskwheel::cli
