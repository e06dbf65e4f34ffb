// Plain-worded checks of option values.
#include "OptionChecks.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Host.h"

CLI::Validator OutputFileCheck() {
  return CLI::Validator(
      [](std::string& text) {
        // To CLI11 an empty string returned by a validator means accepted; other text is the error
        // message.
        return text.empty() ? std::string("an empty file name; give the name of the file to write") : std::string();
      },
      "FILE", "OutputFile");
}

CLI::Validator SecondsCheck(double most) {
  return CLI::Validator(
      [most](std::string& text) {
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so an old value
        // would refuse a good number.
        errno = 0;
        const double value = std::strtod(text.c_str(), &end);
        // The end test refuses trailing text such as "5s"; isfinite refuses "nan" and "inf", which
        // strtod parses.
        const bool number = !text.empty() && end != nullptr && *end == '\0' && errno == 0 && std::isfinite(value);
        if (number && value >= 0 && value <= most) return std::string();
        return Format("\"%s\" is not a number of seconds from 0 to %g", text.c_str(), most);
      },
      "SECONDS", "Seconds");
}

CLI::Validator InstanceIdCheck() {
  return CLI::Validator(
      [](std::string& text) {
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        // Parsing as long long lets 2147483648 be read and refused by the range test instead of
        // overflowing an int.
        if (!text.empty() && *end == '\0' && errno == 0 && value >= 1 && value <= 2147483647LL) return std::string();
        return Format("\"%s\" is no instance ID: IDs are whole numbers from 1 to 2147483647", text.c_str());
      },
      "ID", "InstanceId");
}
