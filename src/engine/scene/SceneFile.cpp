/*
 * Turns XML text into live objects and copies live object trees. Parsing gives a read-only
 * document that can map a node back to its line; a build then walks that document recursively,
 * creating objects and components while reference lookups can wait in one list shared by the id
 * scopes of the build. Once the whole tree stands, the waiting lookups run, and only then the
 * creation hooks, so a hook finds its references filled in. An exception during a build removes
 * what was made and travels on to the caller. Copying works in similar stages: the tree, then the
 * fields, then the hooks.
 */
#include "engine/scene/SceneFile.h"

#include "engine/base/Log.h"
#include "engine/base/XmlDepth.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace nk {

// Documents -------------------------------------------------------------

std::shared_ptr<const SceneDocument> SceneDocument::Parse(std::string file, std::string text) {
    // The constructor is private, so make_shared could not call it. The document is filled in
    // through this non-const pointer and turns const when it is returned.
    std::shared_ptr<SceneDocument> document(new SceneDocument());
    document->_file = std::move(file);
    document->_text = std::move(text);
    document->_lineStarts.push_back(0);
    // Notes the offset at which each line begins, so that an offset can later be turned into a
    // line by binary search. The text "ab", newline, "cd" gives the starts 0 and 3.
    for (size_t i = 0; i < document->_text.size(); ++i) {
        if (document->_text[i] == '\n')
            document->_lineStarts.push_back(i + 1);
    }
    pugi::xml_parse_result result =
        document->_document.load_buffer(document->_text.data(), document->_text.size(), pugi::parse_default);
    if (!result) {
        auto line = std::upper_bound(document->_lineStarts.begin(), document->_lineStarts.end(),
                                     size_t(result.offset)) -
                    document->_lineStarts.begin();
        throw LoadError(document->_file, int(line), result.description());
    }
    // Must come before anything that walks the tree: AttributeValues, TemplatePaths and the
    // builder call themselves once per nesting level, so this limit also bounds their use of the
    // stack.
    if (pugi::xml_node deep = NodeDeeperThan(document->_document, kMaxXmlNesting)) {
        throw LoadError(document->_file, document->LineOf(deep),
                        fmt::format("elements nest deeper than {} levels", kMaxXmlNesting));
    }
    std::string_view root = document->Root().name();
    if (root != "scene" && root != "template") {
        throw LoadError(document->_file, document->LineOf(document->Root()),
                        "the root element must be <scene> or <template>");
    }
    // BuildTemplateRoot relies on this: when it finds no object it goes straight to the instance
    // child, so one of the two has to exist.
    if (root == "template" && !document->Root().child("object") && !document->Root().child("instance")) {
        throw LoadError(document->_file, document->LineOf(document->Root()), "a template holds one <object>");
    }
    return document;
}

// Does the same search as Parse. pugixml reports a negative offset when it has none for a node,
// and the result is then 0, which can't be mistaken for a real line because those start at 1.
int SceneDocument::LineOf(const pugi::xml_node& node) const {
    auto offset = size_t(node.offset_debug());
    if (node.offset_debug() < 0)
        return 0;
    return int(std::upper_bound(_lineStarts.begin(), _lineStarts.end(), offset) - _lineStarts.begin());
}

bool SceneDocument::IsTemplate() const {
    return std::string_view(Root().name()) == "template";
}

// Walks depth first in document order, an element's own attributes before those of its children.
// Repeated values are kept, empty ones are dropped.
std::vector<std::string> SceneDocument::AttributeValues(std::string_view attribute) const {
    std::vector<std::string> values;
    auto walk = [&](auto& self, pugi::xml_node node) -> void {
        for (pugi::xml_attribute a : node.attributes()) {
            if (attribute == a.name() && *a.value())
                values.emplace_back(a.value());
        }
        for (pugi::xml_node child : node.children())
            self(self, child);
    };
    walk(walk, Root());
    return values;
}

// Lists paths in document order, repeats included; an instance without the attribute adds an empty
// string. Only this document is read, so templates used inside the named templates have to be
// asked for themselves.
std::vector<std::string> SceneDocument::TemplatePaths() const {
    std::vector<std::string> paths;
    auto walk = [&](auto& self, pugi::xml_node node) -> void {
        if (std::string_view(node.name()) == "instance")
            paths.emplace_back(node.attribute("template").value());
        for (pugi::xml_node child : node.children())
            self(self, child);
    };
    walk(walk, Root());
    return paths;
}

// Building ----------------------------------------------------------------

namespace {

/// The ids of one file (or one instance of a template) and the references waiting on them.
class FileScope final : public LoadContext {
public:
    FileScope(const SceneDocument& document, std::vector<std::function<void()>>& deferred)
        : _document(document), _deferred(deferred) {}

    // Looks up the id first and then walks down from that object. "#reel/Arm/Tip" splits into the
    // id "reel" and the path "Arm/Tip"; without a slash the object with the id is the result. An
    // id is found only after its object has been built, so a reference to something further down
    // the file has to go through Defer.
    Object& ResolveObject(std::string_view reference, const FieldSource& source) override {
        if (reference.empty() || reference.front() != '#') {
            source.Fail("a reference is written #id or #id/Child/Path, not '" + std::string(reference) + "'");
        }
        reference.remove_prefix(1);
        size_t slash = reference.find('/');
        std::string id(reference.substr(0, slash));
        auto found = _ids.find(id);
        if (found == _ids.end())
            source.Fail("no object with id '" + id + "' in this file");
        Object* object = found->second;
        if (slash != std::string_view::npos) {
            std::string_view path = reference.substr(slash + 1);
            object = object->FindChild(path);
            if (!object)
                source.Fail("object '" + id + "' has no descendant '" + std::string(path) + "'");
        }
        return *object;
    }
    void Defer(std::function<void()> resolve) override { _deferred.push_back(std::move(resolve)); }
    int LineOf(const pugi::xml_node& node) const override { return _document.LineOf(node); }
    std::string_view File() const override { return _document.File(); }

    const SceneDocument& Document() const { return _document; }
    // emplace leaves an existing entry alone and reports false, so a second use of an id is an
    // error and doesn't silently redirect references to another object.
    void AddId(const std::string& id, Object& object, int line) {
        if (!_ids.emplace(id, &object).second)
            throw LoadError(_document.File(), line, "id '" + id + "' is used twice");
    }

private:
    // Borrowed, like the list below, so both must outlive the scope. Build owns the list and holds
    // template documents in _documents; the outermost document belongs to the caller.
    const SceneDocument& _document;
    std::vector<std::function<void()>>& _deferred;
    std::unordered_map<std::string, Object*> _ids;
};

// The working state of a single build. The order of use is ScopeOf, then the Build methods for the
// roots, then Finish; after an exception from any of these the caller runs Abandon instead.
class Build {
public:
    Build(World& world, TemplateSource& templates) : _world(world), _templates(templates) {}

    Object& BuildObject(pugi::xml_node node, FileScope& scope, Object* parent, Scene* scene) {
        Object& object = _world.CreateObject(node.attribute("name").as_string("Object"), parent, scene);
        // Recorded before the attributes are read, so that an error in them already finds this
        // object on Abandon's list.
        _built.emplace_back(object);
        // The scope is passed twice because for a plain object the id and the values belong to the
        // same file. BuildInstance is the case where they differ.
        ApplyObjectAttributes(object, node, scope, scope);
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            BuildChild(child, scope, object);
        }
        return object;
    }

    // Builds the template's own tree first and then lays the instance element over it: attributes
    // replace those of the template's root, and child elements add to or change what the template
    // made. A template whose root is itself an instance comes back here through BuildTemplateRoot.
    Object& BuildInstance(pugi::xml_node node, FileScope& outer, Object* parent, Scene* scene) {
        std::string path = node.attribute("template").value();
        int line = outer.LineOf(node);
        std::shared_ptr<const SceneDocument> document = _templates.FindTemplate(path);
        if (!document)
            throw LoadError(std::string(outer.File()), line, "no template '" + path + "'");
        // Counts instances open inside one another, not instances in total, since the count drops
        // again at the end of the method. The 32nd level still builds and the 33rd throws, which
        // ends a template that contains itself before the recursion exhausts the stack.
        if (++_depth > kMaxTemplateDepth) {
            throw LoadError(std::string(outer.File()), line,
                            "templates nest too deep (does '" + path + "' contain itself?)");
        }
        // The inner scope holds a plain reference to this document and stays in use until Finish
        // has run the waiting lookups, so the shared pointer is kept for the whole build, whatever
        // the template source does with its own.
        _documents.push_back(document);
        FileScope& inner = ScopeOf(*document);
        Object& root = BuildTemplateRoot(*document, inner, parent, scene);
        ApplyObjectAttributes(root, node, outer, inner);
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            std::string_view name = child.name();
            // These become extra children of the instance. They are read in the outer scope,
            // because their ids and references belong to the file that wrote the instance and not
            // to the template.
            if (name == "object" || name == "instance") {
                BuildChild(child, outer, root);
            } else {
                Override(root, child, outer);
            }
        }
        --_depth;
        return root;
    }

    // Prefers an object child and falls back to an instance, which lets one template be a
    // variation of another.
    Object& BuildTemplateRoot(const SceneDocument& document, FileScope& scope, Object* parent, Scene* scene) {
        pugi::xml_node object = document.Root().child("object");
        if (object)
            return BuildObject(object, scope, parent, scene);
        return BuildInstance(document.Root().child("instance"), scope, parent, scene);
    }

    /// A scope for the ids of one file, or of one instance of a template; its
    /// references wait with all others of the build until Finish.
    FileScope& ScopeOf(const SceneDocument& document) {
        // Scopes are allocated one by one so that their addresses hold while the vector grows:
        // BuildInstance keeps using its inner scope across nested calls that add more.
        _scopes.push_back(std::make_unique<FileScope>(document, _deferred));
        return *_scopes.back();
    }

    /// Resolves references and runs creation hooks; on failure removes everything built.
    void Finish(const std::vector<Object*>& roots) {
        // All lookups finish before the first root is awakened. A lookup that fails throws from
        // here, while no hook has run yet, and the callers can still remove the whole build.
        for (auto& resolve : _deferred)
            resolve();
        _deferred.clear();
        for (Object* root : roots)
            _world.Awaken(*root);
    }

    void Abandon() {
        // Nothing has been awakened, so no hooks run; parents first takes the children along.
        for (auto& ref : _built) {
            // Children destroyed along with their parent leave an empty Ref behind, so they are
            // passed over when their turn comes.
            if (Object* object = ref.Get())
                _world.DestroyNow(*object);
        }
    }

private:
    static constexpr int kMaxTemplateDepth = 32;

    void BuildChild(pugi::xml_node child, FileScope& scope, Object& parent) {
        std::string_view name = child.name();
        if (name == "object") {
            BuildObject(child, scope, &parent, nullptr);
        } else if (name == "instance") {
            BuildInstance(child, scope, &parent, nullptr);
        } else {
            AddComponent(parent, child, scope);
        }
    }

    /// `idScope` receives the id; the rest of the attributes are read in `scope`'s file.
    void ApplyObjectAttributes(Object& object, pugi::xml_node node, FileScope& scope, FileScope& idScope) {
        int line = scope.LineOf(node);
        FieldSource where{{}, {}, scope.File(), line};
        // Starts from the pose the object already has, so attributes that aren't written keep
        // their value. For an instance that is the pose given by the template.
        Pose pose = object.LocalPose();
        for (pugi::xml_attribute attribute : node.attributes()) {
            std::string_view name = attribute.name();
            FieldSource source{attribute.value(), {}, scope.File(), line};
            if (name == "name") {
                object.SetName(attribute.value());
            } else if (name == "id") {
                // For an instance the two scopes differ and the id goes into both. With id "play",
                // "#play" finds the instance's root from the file that wrote the instance and also
                // from inside that template instance.
                idScope.AddId(attribute.value(), object, line);
                if (&idScope != &scope)
                    scope.AddId(attribute.value(), object, line);
            } else if (name == "tag") {
                object.SetTag(attribute.value());
            } else if (name == "layer") {
                int layer = 0;
                FieldCodec<int>::Parse(layer, source, scope);
                object.SetLayer(layer);
            } else if (name == "position") {
                // Two numbers leave z alone, three replace it. If the template says "1 2 5" and
                // the instance "3 4", the result is 3, 4, 5. Any other count goes to the Vec3
                // parser.
                auto words = SplitWords(source.text);
                if (words.size() == 2) {
                    Vec2 position;
                    FieldCodec<Vec2>::Parse(position, source, scope);
                    pose.position = Vec3(position, pose.position.z);
                } else {
                    FieldCodec<Vec3>::Parse(pose.position, source, scope);
                }
            } else if (name == "rotation") {
                FieldCodec<float>::Parse(pose.rotation, source, scope);
            } else if (name == "scale") {
                FieldCodec<Vec2>::Parse(pose.scale, source, scope);
            } else if (name == "mirrored") {
                FieldCodec<bool>::Parse(pose.mirrored, source, scope);
            } else if (name == "active" || name == "template") {
                // handled below / by the caller
            } else {
                where.Fail("objects have no attribute '" + std::string(name) + "'");
            }
        }
        object.SetLocalPose(pose);
        // Read after the loop, so the object is switched only when its name, layer and pose are in
        // place, wherever the attribute stands in the element.
        if (pugi::xml_attribute active = node.attribute("active")) {
            bool value = true;
            FieldCodec<bool>::Parse(value, FieldSource{active.value(), {}, scope.File(), line}, scope);
            object.SetActive(value);
        }
    }

    const ClassInfo& ClassOf(pugi::xml_node element, FileScope& scope) {
        const ClassInfo* info = Registry::Find(element.name());
        if (!info) {
            throw LoadError(std::string(scope.File()), scope.LineOf(element),
                            std::string("no component class named '") + element.name() + "'");
        }
        return *info;
    }

    // Classes without a create function can be named by Override to match existing components, but
    // can't be added. The new component's creation hook waits for Finish, after its fields have
    // been read.
    void AddComponent(Object& object, pugi::xml_node element, FileScope& scope) {
        const ClassInfo& info = ClassOf(element, scope);
        if (!info.create) {
            throw LoadError(std::string(scope.File()), scope.LineOf(element),
                            std::string("class '") + element.name() + "' can't be created (abstract)");
        }
        Component& component = object.AddComponent(info.create(), false);
        ApplyFields(component, info, element, scope);
    }

    // Changes the first matching component on the target, or adds a new one if there is none.
    // Without a path, or with an empty one, the target is the instance's root.
    void Override(Object& root, pugi::xml_node element, FileScope& scope) {
        const ClassInfo& info = ClassOf(element, scope);
        Object* target = &root;
        if (pugi::xml_attribute path = element.attribute("path"); path && *path.value()) {
            target = root.FindChild(path.value());
            if (!target) {
                throw LoadError(std::string(scope.File()), scope.LineOf(element),
                                std::string("the instance has no descendant '") + path.value() + "'");
            }
        }
        for (size_t i = 0; i < target->ComponentCount(); ++i) {
            Component* existing = target->ComponentAt(i);
            const ClassInfo* existingInfo = Registry::Find(typeid(*existing));
            // A component of a derived class matches its base class name too. Its own class info
            // is then used for the fields, so the element may also set fields that only the
            // derived class has.
            if (existingInfo && existingInfo->IsA(info)) {
                ApplyFields(*existing, *existingInfo, element, scope);
                return;
            }
        }
        AddComponent(*target, element, scope);
    }

    // Attributes are applied before child elements, so if both name the same field the child
    // element has the last word. A child hands over its node as well as its text, which gives the
    // parser access to nested content.
    void ApplyFields(Component& component, const ClassInfo& info, pugi::xml_node element, FileScope& scope) {
        int line = scope.LineOf(element);
        for (pugi::xml_attribute attribute : element.attributes()) {
            std::string_view name = attribute.name();
            // This names the target for Override and is not a field of the component.
            if (name == "path")
                continue;
            if (name == "enabled") {
                bool enabled = true;
                FieldCodec<bool>::Parse(enabled, FieldSource{attribute.value(), {}, scope.File(), line},
                                        scope);
                component.SetEnabled(enabled);
                continue;
            }
            SetField(component, info, name, FieldSource{attribute.value(), {}, scope.File(), line}, scope);
        }
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element)
                continue;
            SetField(component, info, child.name(),
                     FieldSource{child.text().get(), child, scope.File(), scope.LineOf(child)}, scope);
        }
    }

    // The field may be declared by a base class. The parser therefore gets the pointer that the
    // declaring class's own `self` makes from the component, not one for the component's actual
    // class.
    void SetField(Component& component, const ClassInfo& info, std::string_view name,
                  const FieldSource& source, FileScope& scope) {
        const ClassInfo* owner = info.DeclaringField(name);
        if (!owner)
            source.Fail(info.name + " has no field '" + std::string(name) + "'");
        owner->FindField(name)->parse(owner->self(component), source, scope);
    }

    World& _world;
    TemplateSource& _templates;
    std::vector<std::function<void()>> _deferred;
    // Never shortened during a build, because waiting lookups may still refer to a scope whose
    // elements have long been read.
    std::vector<std::unique_ptr<FileScope>> _scopes;
    std::vector<std::shared_ptr<const SceneDocument>> _documents;
    std::vector<Ref<Object>> _built;
    int _depth = 0;
};

}  // namespace

// Builds each top-level element as a root and awakens them together at the end, so a hook in the
// first root can already use objects of the last.
void SceneBuilder::BuildScene(const SceneDocument& document, Scene& scene) {
    if (document.IsTemplate())
        throw LoadError(document.File(), 1, "a template is not a scene");
    // Stands outside the try block so that the handler can still reach the list of built objects.
    Build build(_world, _templates);
    try {
        FileScope& scope = build.ScopeOf(document);
        std::vector<Object*> roots;
        for (pugi::xml_node child : document.Root().children()) {
            std::string_view name = child.name();
            if (child.type() != pugi::node_element)
                continue;
            if (name == "object") {
                roots.push_back(&build.BuildObject(child, scope, nullptr, &scene));
            } else if (name == "instance") {
                roots.push_back(&build.BuildInstance(child, scope, nullptr, &scene));
            } else {
                throw LoadError(
                    document.File(), document.LineOf(child),
                    "a scene holds <object> and <instance> elements, not <" + std::string(name) + ">");
            }
        }
        build.Finish(roots);
    } catch (...) {
        build.Abandon();
        throw;
    }
}

// `prepare` runs when the tree is complete but before waiting references are resolved and hooks
// run. If it throws, the object is removed as after any other failure.
Object& SceneBuilder::BuildTemplate(const SceneDocument& document, Object* parent, Scene* scene,
                                    const std::function<void(Object&)>& prepare) {
    Build build(_world, _templates);
    try {
        Object& root = build.BuildTemplateRoot(document, build.ScopeOf(document), parent, scene);
        if (prepare)
            prepare(root);
        build.Finish({&root});
        return root;
    } catch (...) {
        build.Abandon();
        throw;
    }
}

// Copies ------------------------------------------------------------------

namespace {

// Copies the structure, parents before children, and collects component pairs without touching
// their registered fields. Those must wait until each object has its copy: a field on the first
// child may refer to the last one.
Object& CopyTree(Object& original, Object* parent, Scene* scene, CopyContext& context,
                 std::vector<std::pair<Component*, const Component*>>& pairs, bool isRoot) {
    World& world = original.GetWorld();
    Object& copy = world.CreateObject(isRoot ? original.Name() + "(Clone)" : original.Name(), parent, scene);
    // Lets CopyFields translate a reference to the original into one to this copy. The slot is
    // enough as a key because the originals are all alive and no two live objects share one.
    context.objects[original.GetHandle().slot] = &copy;
    copy.SetLocalPose(original.LocalPose());
    copy.SetTag(original.Tag());
    copy.SetLayer(original.Layer());
    for (size_t i = 0; i < original.ComponentCount(); ++i) {
        Component* component = original.ComponentAt(i);
        const ClassInfo* info = Registry::Find(typeid(*component));
        // A class that is unknown or has no create function can't be made again, so the copy goes
        // on without that component.
        if (!info || !info->create) {
            Log::Warning("copy of '{}': {} is not a registered class and is left out", original.Path(),
                         component->ClassName());
            continue;
        }
        Component& made = copy.AddComponent(info->create(), false);
        // Set before the copy is awakened, so that a disabled component gets its creation hook but
        // not its enable hook.
        made.SetEnabled(component->IsEnabled());
        pairs.emplace_back(&made, component);
    }
    for (size_t i = 0; i < original.ChildCount(); ++i) {
        CopyTree(*original.Child(i), &copy, nullptr, context, pairs, false);
    }
    copy.SetActive(original.IsActiveSelf());
    return copy;
}

}  // namespace

// The order matters: the tree first, then the fields with redirected references, and the hooks
// last, so that they see a finished copy.
Object& CloneObject(Object& original, Object* parent) {
    CopyContext context;
    std::vector<std::pair<Component*, const Component*>> pairs;
    // Without a parent the copy becomes a root in the original's scene. Passing null for both
    // would put it into whichever scene is active.
    Scene* scene = parent ? nullptr : &original.GetScene();
    Object& copy = CopyTree(original, parent, scene, context, pairs, true);
    for (auto& [to, from] : pairs)
        Registry::CopyFields(*to, *from, context);
    original.GetWorld().Awaken(copy);
    return copy;
}

}  // namespace nk
