#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace hp {

// Load-time problems with bad data: file, where in it (line:column or object path and
// component/field), and what was expected. Loading reports every problem, not the first.
struct Diagnostic {
    std::string file;
    std::string where;
    std::string message;
    std::string text() const;
};

class Diagnostics {
  public:
    // The same problem met twice (a broken template and each of its users) is said once.
    void error(std::string file, std::string where, std::string message);
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    const std::vector<Diagnostic>& items() const { return items_; }
    void print(std::ostream& out) const;
    bool contains(const std::string& fragment) const;

  private:
    std::vector<Diagnostic> items_;
};

} // namespace hp
