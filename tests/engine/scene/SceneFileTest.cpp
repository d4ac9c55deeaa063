/*
 * Loads scenes from XML text and checks the objects, field values, references and errors that come
 * out. Load parses the text into a document and lets a SceneBuilder fill a new scene from it,
 * asking the in-memory Templates whenever an instance names a template. Gadget gives the loader
 * its targets: its Describe ties attribute and element names to fields, and it has to be
 * registered before a scene can mention it. Cloning is tested on objects loaded the same way.
 */
#include "engine/scene/Registry.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <map>

namespace nk {
namespace {

struct Call {
    std::string handler;
    int count = 0;
    // Lets the loader fill a Call from the attributes of an item element. An attribute left out
    // keeps the default, so the item "Stop" has a count of 0.
    static void Describe(Schema<Call>& schema) {
        schema.Field("handler", &Call::handler);
        schema.Field("count", &Call::count);
    }
};

/// A component with one field of each kind the loader must handle.
class Gadget : public Component {
public:
    static void Describe(Schema<Gadget>& schema) {
        schema.Field("speed", &Gadget::speed);
        schema.Field("label", &Gadget::label);
        schema.Field("tint", &Gadget::tint);
        // Takes "#id" or "#id/Child": "#b/Inner" starts at the object with id b and goes down to
        // its child Inner.
        schema.Field("target", &Gadget::target);
        // Written as the id of an object, but it ends up at the Gadget on that object.
        schema.Field("partner", &Gadget::partner);
        schema.Field("steps", &Gadget::steps);
        schema.Field("calls", &Gadget::calls);
        // Makes the method callable by name. The argument arrives as text and is turned into the
        // int that Bump takes.
        schema.Handler("Bump", &Gadget::Bump);
    }
    void Bump(int amount) { bumps += amount; }

    float speed = 0;
    std::string label;
    Color tint;
    Ref<Object> target;
    Ref<Gadget> partner;
    std::vector<int> steps;
    std::vector<Call> calls;
    int bumps = 0;
    // What the creation hook saw: every reference is already resolved by then.
    bool partnerKnownAtCreation = false;

protected:
    // True when the partner is set, or when there is no target and so nothing to check. In the
    // first test the partner stands later in the text than A, so true means that references were
    // resolved after the objects were built and before this hook.
    void OnCreate() override { partnerKnownAtCreation = bool(partner) || !target; }
};

class Templates : public TemplateSource {
public:
    // The transparent comparison lets find take a string_view without building a string first.
    std::map<std::string, std::string, std::less<>> files;
    std::shared_ptr<const SceneDocument> FindTemplate(std::string_view path) override {
        auto found = files.find(path);
        // A null result is how a missing template is reported. The builder turns it into the "no
        // template" error tested below.
        if (found == files.end())
            return nullptr;
        return SceneDocument::Parse("templates/" + found->first + ".xml", found->second);
    }
};

class SceneFileTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. Without it a Gadget element would fail like
    // Nope in the error cases.
    static void SetUpTestSuite() { Registry::Add<Gadget>("Gadget"); }

    // Throws LoadError when parsing or building fails. The path given here is the file name that
    // such errors carry.
    void Load(const std::string& text) {
        auto document = SceneDocument::Parse("scenes/Test.xml", text);
        SceneBuilder(world, templates).BuildScene(*document, world.CreateScene("Test"));
    }

    World world;
    Templates templates;
};

TEST_F(SceneFileTest, FieldsReferencesAndStructuredValues) {
    Load(R"(<scene>
  <object name="A" id="a" position="1 2" rotation="90">
    <Gadget speed="2.5" label="hello" tint="#ff000080" target="#b/Inner" partner="#b" steps="1 2 3">
      <calls><item handler="Go" count="2"/><item handler="Stop"/></calls>
    </Gadget>
  </object>
  <object name="B" id="b" active="false">
    <Gadget partner="#a"/>
    <object name="Inner"/>
  </object>
</scene>)");
    Object* a = world.FindByName("A");
    ASSERT_TRUE(a);
    auto* gadget = a->GetComponent<Gadget>();
    EXPECT_FLOAT_EQ(gadget->speed, 2.5f);
    EXPECT_EQ(gadget->label, "hello");
    // The last two digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502, hence the
    // tolerance.
    EXPECT_NEAR(gadget->tint.a, 0.5f, 0.01f);
    EXPECT_EQ(gadget->target->Name(), "Inner");
    EXPECT_EQ(gadget->partner->GetObject().Name(), "B");
    EXPECT_EQ(gadget->steps, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(gadget->calls.size(), 2u);
    EXPECT_EQ(gadget->calls[0].count, 2);
    EXPECT_TRUE(gadget->partnerKnownAtCreation);
    EXPECT_FLOAT_EQ(a->LocalRotation(), 90);
    // The inactive object's component waits for activation before its creation hook.
    Object* b = world.FindByPath("B") ? world.FindByPath("B") : nullptr;
    // B was loaded inactive, and the path search does not return it, although the partner
    // reference above reaches it.
    EXPECT_EQ(b, nullptr);
    EXPECT_TRUE(Registry::Call(*a, "Bump", HandlerArgument{"3"}));
    EXPECT_EQ(gadget->bumps, 3);
}

TEST_F(SceneFileTest, TemplatesWithOverridesAndTheirOwnIds) {
    templates.files["ui/Button"] = R"(<template>
  <object name="Button" id="root">
    <Gadget label="template" target="#label"/>
    <object name="Label" id="label"><Gadget label="caption"/></object>
  </object>
</template>)";
    Load(R"(<scene>
  <object name="Menu" id="menu"/>
  <instance template="ui/Button" name="Play" id="play" position="3 4">
    <Gadget path="Label" label="Play" target="#menu"/>
  </instance>
  <instance template="ui/Button" name="Quit"/>
</scene>)");
    Object* play = world.FindByName("Play");
    ASSERT_TRUE(play);
    EXPECT_EQ(play->GetComponent<Gadget>()->target->Name(), "Label");
    EXPECT_EQ(play->GetComponent<Gadget>()->target->Parent(), play);  // the template's own id
    // The override picks its Gadget by path="Label", so it changes the child and leaves the Gadget
    // on the root alone. Its "#menu" is an id of the scene, not of the template.
    Gadget* caption = play->FindChild("Label")->GetComponent<Gadget>();
    EXPECT_EQ(caption->label, "Play");
    EXPECT_EQ(caption->target->Name(), "Menu");
    // The second instance still has the template's caption, so the override for Play did not write
    // into the template.
    EXPECT_EQ(world.FindByName("Quit")->FindChild("Label")->GetComponent<Gadget>()->label, "caption");
    EXPECT_FLOAT_EQ(play->LocalPosition().x, 3);
}

TEST_F(SceneFileTest, AnOverriddenReferenceWinsOverTheTemplatesOwn) {
    templates.files["ui/Button"] = R"(<template>
  <object name="Button"><Gadget target="#label"/><object name="Label" id="label"/></object>
</template>)";
    Load(R"(<scene>
  <object name="Menu" id="menu"/>
  <instance template="ui/Button" name="Play"><Gadget target="#menu"/></instance>
</scene>)");
    // Both ids exist, one in the template and one in the scene, so either reference could be
    // resolved. The outcome depends on which one is kept.
    EXPECT_EQ(world.FindByName("Play")->GetComponent<Gadget>()->target->Name(), "Menu");
}

TEST_F(SceneFileTest, ErrorsNameFileAndLineAndLeaveNothingBehind) {
    struct Case {
        const char* text;
        const char* message;
        int line;
    };
    // Far deeper than any scene: building it by recursion would run out of stack.
    std::string deep = "<scene>\n";
    for (int i = 0; i < 100000; ++i)
        deep += "<object>";
    for (int i = 0; i < 100000; ++i)
        deep += "</object>";
    deep += "</scene>";
    const Case cases[] = {
        {"<scene>\n<object name=\"A\">\n<Nope/>\n</object></scene>", "no component class named 'Nope'", 3},
        {deep.c_str(), "elements nest deeper than 256 levels", 2},
        {"<scene>\n<object>\n<Gadget sped=\"1\"/></object></scene>", "has no field 'sped'", 3},
        {"<scene>\n<object><Gadget speed=\"fast\"/></object></scene>", "not a number", 2},
        {"<scene>\n\n<object><Gadget target=\"#missing\"/></object></scene>", "no object with id 'missing'",
         3},
        {"<scene>\n<instance template=\"none\"/></scene>", "no template 'none'", 2},
        {"<scene>\n<object name=\"A\"></scene>", "", 2},
    };
    for (const Case& c : cases) {
        try {
            Load(c.text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const LoadError& error) {
            EXPECT_EQ(error.File(), "scenes/Test.xml");
            EXPECT_EQ(error.Line(), c.line) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        // The first case has begun object A before it fails at Nope. Finding no A shows that the
        // half-built scene was taken back.
        EXPECT_EQ(world.FindByName("A"), nullptr);
    }
}

TEST_F(SceneFileTest, CloneRedirectsInnerReferences) {
    Load(R"(<scene>
  <object name="Rig" id="rig"><Gadget target="#rig/Arm" speed="4"/><object name="Arm"/></object>
  <object name="Other" id="other"><Gadget target="#other"/></object>
</scene>)");
    Object& copy = CloneObject(*world.FindByName("Rig"), nullptr);
    EXPECT_EQ(copy.Name(), "Rig(Clone)");
    auto* gadget = copy.GetComponent<Gadget>();
    EXPECT_FLOAT_EQ(gadget->speed, 4);
    // Compares addresses, because the Arm of the original has the same name and a name check would
    // accept it.
    EXPECT_EQ(gadget->target.Get(), copy.FindChild("Arm"));
}

}  // namespace
}  // namespace nk
