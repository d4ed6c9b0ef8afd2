// The state file's two readers: JSON through simdjson must give the very nodes, texts and
// lines that the YAML reader gives for the same text, since JSON is YAML; what simdjson
// refuses goes to the YAML reader.
#include "cli/StateDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ftpd::cli {
namespace {

std::string Describe(const StateDocument& d, const StateNode& n) {
    switch (n.type) {
    case StateNode::Type::Null: return "~" + std::to_string(n.line);
    case StateNode::Type::Scalar:
        return (n.plain ? "" : "'") + std::string(d.Text(n)) + "@" + std::to_string(n.line);
    case StateNode::Type::Sequence:
    case StateNode::Type::Mapping: {
        std::string text = n.IsMap() ? "{" : "[";
        // Items holds indices, which at() turns into nodes; for a mapping they run key, value,
        // key, value. Every child is followed by a blank, so a filled container ends in " }" or "
        // ]".
        for (const std::uint32_t i : d.Items(n)) text += Describe(d, d.at(i)) + " ";
        return text + (n.IsMap() ? "}" : "]") + "@" + std::to_string(n.line);
    }
    }
    return {};
}

TEST(StateDocument, JsonReadsAsTheYamlReaderReadsIt) {
    const std::vector<std::string> texts = {
        R"({"folder":"srv","settings":{"listen_port":21,"startup":true,"server_ip":null}})",
        "{\n  \"folder\": \"srv\",\n  \"users\": {\n    \"entries\": [\n      {\"name\": \"a\",\n"
        "       \"note\": \"caf\\u00e9 \\\"q\\\" \\\\ \\/ \\t\"},\n      {\"name\": \"b\"}\n    ]\n  }\n}\n",
        "[1, -2, 3.5, 1e5, \"21\", false, [], {}]",
        "{\"a\": 1, \"a\": 2}",  // a key twice: both kept, for the reader to refuse
        "  \n{\"deep\": [[[[{\"x\": [\"y\"]}]]]]}\n\n",
        "{\"\": \"\", \"k\": \"\"}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // ParseJson is called directly, not through Parse, whose fallback to YAML would hide a
        // refusal by the JSON reader.
        const auto json = StateDocument::ParseJson(text);
        // Must be an ASSERT: the lines below dereference json.
        ASSERT_TRUE(json.has_value());
        const StateDocument yaml = StateDocument::ParseYaml(text);
        EXPECT_EQ(Describe(*json, json->root()), Describe(yaml, yaml.root()));
        EXPECT_TRUE(SameDocument(*json, yaml));
    }
}

TEST(StateDocument, WhatIsNotJsonIsReadAsYaml) {
    struct Case {
        const char* text;
        const char* tree;  // as Describe writes it
    };
    const std::vector<Case> cases = {
        {"{folder: srv, n: 021}", "{folder@1 srv@1 n@1 021@1 }@1"},  // a YAML flow mapping
        {"{\"a\": 1} # a comment\n", "{'a@1 1@1 }@1"},
        {"{\"a\": 1}\n{\"b\": 2}", ""},  // two values: not JSON, and not one YAML document
        {"folder: srv\nport: \"21\"\nnone:\n", "{folder@1 srv@1 port@2 '21@2 none@3 ~3 }@1"},
        {"", "~1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // An empty tree marks a text that Parse must refuse; there is then no document to
        // describe.
        if (*c.tree == '\0') {
            EXPECT_THROW(StateDocument::Parse(c.text), StateDocument::SyntaxError);
            continue;
        }
        const StateDocument document = StateDocument::Parse(c.text);
        EXPECT_EQ(Describe(document, document.root()), c.tree);
    }
}

TEST(StateDocument, NestingPastTheLimitIsRefusedInEitherForm) {
    // One bracket more than the limit. The first text closes them all, so its depth is the only
    // thing to refuse.
    const std::string deep(kMaxStateDepth + 1, '[');
    for (const std::string& text : {deep + "1" + std::string(kMaxStateDepth + 1, ']'),
                                    "a:\n" + deep + "\n", std::string(1u << 20, '[')}) {
        EXPECT_THROW(StateDocument::Parse(text), StateDocument::SyntaxError);
    }
    // The limit itself is still allowed: exactly kMaxStateDepth nested sequences, the innermost
    // empty.
    const std::string fits(kMaxStateDepth, '[');
    EXPECT_NO_THROW(StateDocument::Parse(fits + std::string(kMaxStateDepth, ']')));
}

TEST(StateDocument, AnAliasSharesItsNodeAndAnUnknownOneIsRefused) {
    const StateDocument document = StateDocument::Parse("a: &x [1, 2]\nb: *x\n");
    const auto items = document.Items(document.root());
    // Two keys and two values make four items; the values sit at 1 and 3.
    ASSERT_EQ(items.size(), 4u);
    // Equal indices mean one shared node, not two nodes with equal content.
    EXPECT_EQ(items[1], items[3]);
    // Caught by hand rather than with EXPECT_THROW, because the line carried by the error is
    // checked too.
    try {
        StateDocument::Parse("a: 1\nb: *nowhere\n");
        FAIL() << "an unknown alias was taken";
    } catch (const StateDocument::SyntaxError& error) {
        EXPECT_EQ(error.line, 2);
    }
}

}  // namespace
}  // namespace ftpd::cli
