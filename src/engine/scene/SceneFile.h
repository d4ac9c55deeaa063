#pragma once

#include "engine/scene/Object.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nk {

class World;
class Scene;

/// A parsed XML file of objects: a scene or an object template. Parsing happens
/// once (and may happen on a worker thread); building objects from it happens on
/// the main thread, as often as needed.
///
/// Format:
///     <scene>                                  or  <template>   (exactly one <object> inside)
///       <object name="Reel" id="reel" tag="T" layer="0" active="true"
///               position="0 -2 0" rotation="15" scale="1 1" mirrored="false">
///         <SpriteRenderer sprite="Sprites/Loading/reel" sortingOrder="2"/>   a component: class, fields
///         <object name="Child"> ... </object>
///       </object>
///       <instance template="ui/Button" name="Play" id="play" position="1 2">
///         <Text path="Label" text="Play"/>     sets fields of the first Text on child "Label" (added if
///         absent) <object name="Extra"/>               an extra child of the instance
///       </instance>
///     </scene>
/// References to objects are written "#id" or "#id/Child/Path" and resolve within
/// the file (an instance's template has ids of its own).
class SceneDocument {
public:
    /// Parses `text`; throws LoadError naming `file` and the line on malformed XML or a wrong root.
    static std::shared_ptr<const SceneDocument> Parse(std::string file, std::string text);

    const std::string& File() const { return _file; }
    pugi::xml_node Root() const { return _document.document_element(); }
    int LineOf(const pugi::xml_node& node) const;
    bool IsTemplate() const;
    /// Every value of the attributes with this name, anywhere in the file (e.g. sprite paths to preload).
    std::vector<std::string> AttributeValues(std::string_view attribute) const;
    /// Template paths named by <instance> elements.
    std::vector<std::string> TemplatePaths() const;

private:
    SceneDocument() = default;

    std::string _file;
    std::string _text;
    pugi::xml_document _document;
    std::vector<size_t> _lineStarts;
};

/// Finds object templates by path ("ui/Button" is the file "templates/ui/Button.xml").
class TemplateSource {
public:
    virtual ~TemplateSource() = default;
    /// The parsed template, or null when there is none (logged by the caller).
    virtual std::shared_ptr<const SceneDocument> FindTemplate(std::string_view path) = 0;
};

/// Builds objects from documents. All objects of a build exist, and their references
/// are resolved, before the first creation hook runs.
class SceneBuilder {
public:
    SceneBuilder(World& world, TemplateSource& templates) : _world(world), _templates(templates) {}

    /// Builds the document's objects as roots of `scene`. Throws LoadError (with file and
    /// line) on unknown classes, fields, templates or references; nothing is left behind then.
    void BuildScene(const SceneDocument& document, Scene& scene);
    /// Builds a template's object under `parent` (or as a root of `scene`). `prepare`
    /// may name or place the new object before any of its hooks run.
    Object& BuildTemplate(const SceneDocument& document, Object* parent, Scene* scene,
                          const std::function<void(Object&)>& prepare = {});

private:
    World& _world;
    TemplateSource& _templates;
};

/// A copy of a live object and its subtree: same names (the copy's root gets
/// "(Clone)" appended), poses, tags, layers, activity and registered fields.
/// References into the copied subtree are redirected to the copies.
Object& CloneObject(Object& original, Object* parent);

}  // namespace nk
