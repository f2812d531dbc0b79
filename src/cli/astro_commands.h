#pragma once

namespace CLI {
class App;
}

namespace duskwheel::cli {

class Context;

void AddAstroCommands(CLI::App& app, Context& ctx); // sun, qibla, moon, hijri

} // namespace duskwheel::cli
