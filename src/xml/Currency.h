#pragma once
// Signed 64-bit fixed-point amount with four decimals (value x 10 000).
// Sums and comparisons are exact on the scaled integer.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

class Currency {
 public:
  constexpr Currency() = default;
  static constexpr Currency FromRaw(std::int64_t escalado) { return Currency(escalado); }
  // The exact value of the double x 10 000, rounded once to the nearest
  // integer, halves to even. Throws EConvertError when the value is not
  // finite or the result lies outside Currency's range.
  static Currency FromDouble(double valor);
  // The same, nullopt where FromDouble throws.
  static std::optional<Currency> DeDouble(double valor);
  // DeDouble through frexp and ldexp: the plain algorithm DeDouble must equal.
  static std::optional<Currency> DeDoubleSimples(double valor);
  static constexpr Currency FromInt(std::int64_t inteiro) { return Currency(inteiro * 10000); }

  constexpr std::int64_t Raw() const { return escalado_; }
  double ToDouble() const { return static_cast<double>(escalado_) / 10000.0; }

  // "-12.3400": point, exactly four decimals, no grouping; locale-independent.
  std::string ToString4() const;
  // Rounded to two decimals (half to even), with the given decimal separator: "1234,57".
  std::string ToString2(char separadorDecimal) const;

  constexpr Currency& operator+=(Currency o) {
    escalado_ += o.escalado_;
    return *this;
  }
  friend constexpr Currency operator+(Currency a, Currency b) { return a += b; }
  friend constexpr Currency operator-(Currency a, Currency b) {
    return Currency(a.escalado_ - b.escalado_);
  }
  friend constexpr bool operator==(Currency, Currency) = default;
  friend constexpr auto operator<=>(Currency, Currency) = default;

 private:
  constexpr explicit Currency(std::int64_t escalado) : escalado_(escalado) {}
  std::int64_t escalado_ = 0;
};
