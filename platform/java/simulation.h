#pragma once
// The simulation file, GAME_DIR/simulation.json (docs/simulation.md): one
// JSON object whose members are the sections of the simulated libraries
// ("ads", "store", ...). It is read once, before the first frame; every
// value keeps the line it starts on so a library that refuses its section
// can say where.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::java {

// A bad simulation file: where (1-based line; 0 when it is not about one
// line) and why.
class SimulationError : public std::runtime_error {
 public:
  SimulationError(int line, const std::string& reason) : std::runtime_error(reason), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// One JSON value with the line it starts on.
class SimValue {
 public:
  enum class Kind { Null, Bool, Int, Double, String, Array, Object };
  using Members = std::vector<std::pair<std::string, SimValue>>;

  Kind kind() const { return kind_; }
  int line() const { return line_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsObject() const { return kind_ == Kind::Object; }
  bool IsArray() const { return kind_ == Kind::Array; }
  bool IsNumber() const { return kind_ == Kind::Int || kind_ == Kind::Double; }

  // Readers for sections. `what` names the value in the error, e.g.
  // "ads.load.delay"; a value of another type raises SimulationError at
  // this value's line.
  bool AsBool(std::string_view what) const;
  int64_t AsInt(std::string_view what) const;  // a whole number
  int32_t AsInt32(std::string_view what) const;
  double AsNumber(std::string_view what) const;
  // A number of seconds of the player's clock, 0 or more.
  double AsSeconds(std::string_view what) const;
  const std::string& AsString(std::string_view what) const;
  const std::vector<SimValue>& AsArray(std::string_view what) const;
  const Members& AsObject(std::string_view what) const;

  // Object member by name, or null (also for a non-object).
  const SimValue* Find(std::string_view key) const;
  // Refuses any member of this object not in `known`: "unknown key "x" in
  // what". Raises as AsObject for a non-object.
  void CheckKeys(std::string_view what, std::initializer_list<std::string_view> known) const;

  // Raises SimulationError at this value's line.
  [[noreturn]] void Fail(const std::string& reason) const;

 private:
  friend class SimValueBuilder;
  Kind kind_ = Kind::Null;
  int line_ = 0;
  bool bool_ = false;
  int64_t int_ = 0;
  double double_ = 0;
  std::string string_;
  std::vector<SimValue> items_;
  Members members_;
};

class SimulationFile {
 public:
  // No file: every section is absent.
  SimulationFile() = default;

  // Raises SimulationError for text that is not JSON, or whose top level is
  // not an object, or an object with a repeated key.
  static SimulationFile Parse(std::string_view text);
  // Reads `path`: an absent file gives the empty file; a file that cannot be
  // read raises SimulationError with line 0.
  static SimulationFile Load(const std::string& path);

  bool empty() const { return !root_; }
  // The section of one library, or null when the file has none.
  const SimValue* Section(std::string_view library) const;
  // The section names in file order, with the line of each.
  std::vector<std::pair<std::string, int>> Sections() const;

 private:
  std::shared_ptr<const SimValue> root_;
};

}  // namespace platform::java
