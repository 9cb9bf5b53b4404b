"""The text catalogue the program was built with, read from the source tree: a check that a text
shows in the chosen language looks its translation up here rather than holding a copy of it, so
a translator's edit of the catalogue changes what is expected along with what is shown."""

import os

CATALOGUE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "src",
                         "resources", "catalogo.tsv")
FIELD = {"en": 2, "es": 3}


def translation(text, language):
    """What the program shows for the Portuguese `text` in `language` ("pt", "en" or "es"): the
    text itself in Portuguese, else its entry's text, found without regard to letter case; None
    when the catalogue has no entry for it."""
    if language == "pt":
        return text
    with open(CATALOGUE, encoding="utf-8") as catalogue:
        for line in catalogue:
            fields = line.rstrip("\r\n").split("\t")
            if len(fields) == 4 and not line.startswith("#") and fields[1].upper() == text.upper():
                return fields[FIELD[language]]
    return None
