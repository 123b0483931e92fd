/*
 * Keeps four book texts as raw string literals, plus a fixed table that pairs each with a file
 * name and a content type; find_text looks a name up in that table. The literals and the table
 * have static storage. The views in each BookText and the pointer find_text returns therefore stay
 * valid for the whole run, and no text is copied. Adding a text takes one literal, one table row
 * and a matching change to the array's size.
 */
#include "texts.h"

#include <array>

namespace omb_demo {

namespace {

// The text starts right after the opening delimiter, so its title is the first line. It ends with
// the newline before the closing delimiter, and that delimiter must not appear inside the text.
constexpr std::string_view kLamplighter = R"(THE LAMPLIGHTER OF WREN STREET

A short story written for the omb-desktop demo catalogue.


I.

Every evening at a quarter past six, Ambrose Tull came down Wren Street with his ladder
on his shoulder and a brass hook in his hand, and every evening the street waited for
him as a theatre waits for its first actor.

There were eleven lamps on Wren Street. Ambrose knew each of them by its temper. The
lamp outside the baker's was quick and eager and flared up before he had finished
turning the tap. The lamp by the chapel sulked, and had to be coaxed. The lamp at the
corner, the one that leaned a little towards the river, only ever lit on the third try,
and Ambrose had long ago stopped minding.

"You talk to them," said the baker's girl, Nell, who was nine and had opinions.

"I listen to them," said Ambrose. "It is not the same thing."


II.

In the winter the city council sent a letter. The lamps of Wren Street were to be
changed for the new kind, which lit themselves from a wire at the turn of a switch in
an office on the other side of the river. There would be no more need for ladders.

Ambrose read the letter twice, folded it into four, and put it in the pocket over his
heart, where he kept things he did not yet know what to do with.

"Will you mind?" asked Nell.

"I shall mind for a while," he said. "Then I shall find something else to listen to."


III.

On the last evening the whole street came out. The baker brought a tray of small hot
loaves. The chapel left its door open so that the singing spilled onto the cobbles.
Ambrose went from lamp to lamp, slower than usual, and when he came to the leaning lamp
at the corner it lit on the very first try.

Nobody said anything about it. Some things are better left unremarked.

The next night the new lamps came on all at once, white and even and obedient, and Wren
Street looked, everyone agreed, very modern.

But Nell, walking home, stopped at the corner by the river and looked up, and she was
almost certain the lamp there was leaning a little further than before, as if it were
listening for a ladder that was not coming.


THE END
)";

// Plain text like the one above, listed in the table as cartographer.txt with kPlain.
constexpr std::string_view kCartographer = R"(THE CARTOGRAPHER'S LAST MAP

A short story written for the omb-desktop demo catalogue.


Mirela Ost had drawn maps of every coast in the northern sea, and in her eightieth year
she decided to draw one of the place where she lived: a narrow house, a garden with a
pear tree, a gate that stuck in wet weather.

It took her a whole summer. She measured the garden in paces and the kitchen in the
lengths of her walking stick. She marked where the morning light fell at six and where
it fell at nine. She drew the pear tree twice, once in blossom and once heavy with
fruit, because a map that shows only one season is, she said, a map that lies.

When her grandson visited in September, she unrolled it on the kitchen table.

"It's very detailed," he said, politely, because he was fourteen and had come for the
pears.

"It is the only map I have made of somewhere I wanted to stay," said Mirela. "All the
others were of places I was leaving."

He looked at it for a long time after that. Years later, in a city far from any sea,
he would find that he could still walk the garden in his mind, pace by pace, and that
the gate still stuck in wet weather.
)";

// A complete HTML document served with kHtml. Besides the title, its head holds a style and a
// script. Its body uses entity references such as &amp;, section ids, a blockquote and a list.
constexpr std::string_view kFieldGuide = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>A Field Guide to Quiet Places</title>
<style>body { font-family: serif; max-width: 40em; margin: auto; }</style>
<script>console.log("scripts are not part of the text");</script>
</head>
<body>
<header><h1>A Field Guide to Quiet Places</h1>
<p class="byline">By Orla Penhallow &mdash; written for the omb-desktop demo catalogue</p></header>
<section id="preface">
<h2>Preface</h2>
<p>Quiet is not the absence of sound. It is the presence of <em>room</em>: room to hear
a clock in the next house, a kettle beginning to think about boiling, the small
arguments of sparrows.</p>
<p>This guide lists a few such places. None of them is rare. All of them are easy to
walk past.</p>
</section>
<section id="chapter-1">
<h2>I. The Reading Room After Four</h2>
<p>Libraries are quiet on purpose, which is a different thing. But at about four in the
afternoon, when the students have gone and the evening readers have not yet come, a
reading room becomes quiet by accident. Pages turn like weather. Somebody coughs
apologetically, three tables away.</p>
<blockquote><p>&ldquo;Sit by the window,&rdquo; the librarian told me, &ldquo;and you
will hear the building settle.&rdquo;</p></blockquote>
</section>
<section id="chapter-2">
<h2>II. A Railway Platform, Between Trains</h2>
<p>The departure board clicks over. The rails tick as they cool. A pigeon walks the full
length of the platform &amp; back again, inspecting.</p>
<ul>
<li>Best season: late autumn.</li>
<li>Best hour: the one after the last commuter train.</li>
<li>Bring: a coat, a sandwich, no particular destination.</li>
</ul>
</section>
<section id="chapter-3">
<h2>III. Your Own Kitchen, Early</h2>
<p>The last entry is the nearest. Get up before anyone else. Do not turn on the radio.
Let the tap run until the water is cold, and listen to the house wake up around you,
one floorboard at a time.</p>
</section>
<footer><p>End of the guide.</p></footer>
</body>
</html>
)";

// The four-space indents and the blank lines between stanzas are part of the text and are served
// as written.
constexpr std::string_view kRiverSongs = R"(SONGS FOR THE RIVER FERRY

Verses written for the omb-desktop demo catalogue.


    Over the water the morning comes,
    grey as a gull and slow;
    the ferryman counts his passengers
    and the river counts the flow.

    One for the market, two for the mill,
    three for the school on the hill;
    and one who rides for the crossing alone,
    there and back, and still.


    At noon the water is bottle-green,
    at dusk it is copper and rust;
    the ferry goes where the ferry goes
    and the landing waits, as it must.
)";

// These two strings are the only content types texts.h allows a BookText to carry.
constexpr std::string_view kPlain = "text/plain; charset=utf-8";
constexpr std::string_view kHtml = "text/html; charset=utf-8";

// The 4 must equal the number of rows. Fewer rows would leave value-initialized entries with empty
// names, which find_text("") would then return, and more rows do not compile.
constexpr std::array<BookText, 4> kTexts{{
    {"lamplighter.txt", kPlain, kLamplighter},
    {"cartographer.txt", kPlain, kCartographer},
    {"river-songs.txt", kPlain, kRiverSongs},
    {"field-guide.html", kHtml, kFieldGuide},
}};

}  // namespace

// Scans the four rows in order and compares bytes exactly, with no case folding or path handling.
// "river-songs.txt" finds the third row, while "River-songs.txt" or "/texts/river-songs.txt" finds
// nothing. If two rows ever shared a name, the first would win.
const BookText* find_text(std::string_view file) {
  for (const auto& text : kTexts) {
    if (text.file == file) return &text;
  }
  // Null means no row matched, so callers must check the result before using it.
  return nullptr;
}

}  // namespace omb_demo
