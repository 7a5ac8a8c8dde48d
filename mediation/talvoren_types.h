#pragma once
// Small shared types of the ad runtime: actions, nullable texts and the
// errors that the few throwing members raise.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace Talvoren::Mediation {

// A callable without arguments or result.
using Action = std::function<void()>;

// A text that may be none (distinct from the empty text).
using NullableText = std::optional<std::string>;

// A bad argument; names the parameter. what() is the message alone.
class ArgumentError : public std::invalid_argument {
 public:
  ArgumentError(std::string paramName, const std::string& message)
      : std::invalid_argument(message), param_name_(std::move(paramName)) {}
  const std::string& paramName() const { return param_name_; }

 private:
  std::string param_name_;
};

// A missing argument ("Value cannot be null.").
class ArgumentNullError : public ArgumentError {
 public:
  explicit ArgumentNullError(std::string paramName) : ArgumentError(std::move(paramName), "Value cannot be null.") {}
};

// An argument outside its allowed range.
class ArgumentOutOfRangeError : public ArgumentError {
 public:
  using ArgumentError::ArgumentError;
};

// A call that the object's state does not allow.
class InvalidOperationError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// "True" or "False", as the text forms write flags.
inline const char* FlagText(bool b) { return b ? "True" : "False"; }

}  // namespace Talvoren::Mediation
