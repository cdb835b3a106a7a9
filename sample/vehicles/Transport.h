#pragma once

namespace sample {
class Level;
} // namespace sample

namespace sample::vehicles {

/// The vehicles that run to a timetable and that nobody drives: the carriage of the elevated railway, the harbour
/// ferry, the airliner with its distant model, and the police helicopter.
void AddTransport(Level& level);

} // namespace sample::vehicles
