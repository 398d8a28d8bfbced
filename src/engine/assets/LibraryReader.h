#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/ClipDefinition.h"
#include "engine/assets/LibraryContext.h"
#include "engine/assets/LibraryShorthands.h"
#include "engine/assets/LibrarySource.h"

namespace engine {

/// Turns the parsed files of the library into clip definitions. First it learns every <area> and
/// the name of every class in all files; then it reads each class, reading the classes it uses
/// as children first, so that a child may take its size or look from a class in any file and a
/// class that contains itself is found. Every fault goes to the error list.
class LibraryReader final : public LibraryContext {
public:
    LibraryReader(const std::vector<LibrarySource>& sources, std::vector<std::string>& errors,
                  const LibraryShorthands& shorthands = {});

    /// Every class, the nested ones included, in no particular order.
    std::vector<ClipDefinition> read();

    const ClipDefinition* classFor(const std::string& name, const ElementReader& user) override;
    const AreaStyle* area(const std::string& name, const ElementReader& user) override;
    void addNestedClass(ClipDefinition clip, const ElementReader& where) override;

private:
    enum class State { Pending, Reading, Done };
    struct Declaration {
        const LibrarySource* source = nullptr;
        pugi::xml_node node;
        State state = State::Pending;
        ClipDefinition clip;
    };

    void declare(const LibrarySource& source);
    void declareClass(const ElementReader& r);
    void declareArea(const ElementReader& r);
    void readDeclaration(const std::string& name, Declaration& d);

    bool isDefinition(std::string_view element) const;

    const std::vector<LibrarySource>& sources_;
    std::vector<std::string>& errors_;
    const LibraryShorthands& shorthands_;
    std::map<std::string, Declaration, std::less<>> declarations_;
    std::map<std::string, AreaStyle, std::less<>> areas_;
    std::map<std::string, std::string, std::less<>> areaWhere_;
    /// Nested classes with the place that defined them, for reporting clashes.
    std::map<std::string, std::pair<ClipDefinition, std::string>, std::less<>> nested_;
    /// How many classes are being read, one inside the other.
    int reading_ = 0;
};

}  // namespace engine
