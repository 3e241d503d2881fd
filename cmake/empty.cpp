// Placeholder unit so a folder without sources still yields a library.
