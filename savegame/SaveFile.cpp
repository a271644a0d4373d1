// The text of the save file.
